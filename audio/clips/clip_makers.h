#pragma once
// One function per synthesized clip, grouped by where they are heard.
#include "platform/audio/audio_clip.h"

namespace clipsynth {

// Interface.
zb::AudioClipPtr makeButtonClick();
zb::AudioClipPtr makeOpenWindow();
zb::AudioClipPtr makeCloseWindow();

// The table: balls, cushions, pockets, the cue.
zb::AudioClipPtr makeBallClick();
zb::AudioClipPtr makeCushionKnock();
zb::AudioClipPtr makePocketDrop();
zb::AudioClipPtr makeNetRolling();
zb::AudioClipPtr makeCueStrike();
zb::AudioClipPtr makeBallRack();

// Cards.
zb::AudioClipPtr makeCardsAllShuffle();
zb::AudioClipPtr makeCardSingleShuffle();
zb::AudioClipPtr makeCardDrop();

// Coins and praise.
zb::AudioClipPtr makeCountingCoins();
zb::AudioClipPtr makeCoinTransfer();
zb::AudioClipPtr makeCoinBigWin();
zb::AudioClipPtr makeCollectCoins();
zb::AudioClipPtr makeJokerPraise();
zb::AudioClipPtr makeHandClapping();
zb::AudioClipPtr makeMatchFound();

// Signals.
zb::AudioClipPtr makeWhistle();
zb::AudioClipPtr makeFail();
zb::AudioClipPtr makeTick();
zb::AudioClipPtr makeImpact();
zb::AudioClipPtr makeFailTurn();
zb::AudioClipPtr makeMatchmaking();

// The two background loops; they share key, tempo and length, so they can play together.
zb::AudioClipPtr makeMusic();
zb::AudioClipPtr makeTune();

} // namespace clipsynth
