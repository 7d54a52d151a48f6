#pragma once
// The table's sound effects by name, played through the game's sound component when there is one (a
// headless table plays nothing). Names: "ballClick", "pocketDrop", "cushionKnock", "netRoll", "cueShot",
// "ballRack", "whistle", "jokerPraise", "timeOut", "impact", "tick", "failTurn".
#include <string_view>

namespace TableSounds {

void Play(std::string_view name, float volume = 1.0f, float delay = 0.0f);
void StartLoop(std::string_view name);
void StopLoop(std::string_view name);

// The player's sound-effect setting and volume, for sounds a ball plays on its own source (its rolling
// loop in the net); off (and 0) without a sound component.
bool EffectsOn();
float EffectsVolume();

// Plays asked for so far, by name (tests count them).
int PlayCount(std::string_view name);
void ResetCounts();

} // namespace TableSounds
