#pragma once
// Moves shared by the two menu controllers (MainMenuAnimate and MenuUIAnimation).
#include "platform/core/routine.h"
#include "ui_anim/matching_screen_hooks.h"

namespace zb {
class Component;
class Image;
class Object;
} // namespace zb

namespace menu_moves {

// Tweens the object's local x to `farX` over `seconds` (the engine's tween; y and z stay).
void MoveIn(float seconds, float farX, zb::Object* object);
// Shows the versus emblem, both name plates and the status plate, with "who?.." and "linking...".
void ShowVersus(const VersusDisplay& display);
// The match is made: both stake boxes and both sides move apart (x to ∓150 over a second), the versus
// emblem hides and the centre pot shows.
void MatchPlayer(zb::Object* myCoinBox, zb::Object* mySide, zb::Object* oppCoinBox, zb::Object* oppSide,
                 const VersusDisplay* display);
// Hides the versus emblem and shows the centre pot.
void HideVersus(const VersusDisplay& display);
// Shows or hides an object that may be null.
void SetShown(zb::Object* object, bool shown);

// The screen wipe: shows `image`, waits a second, lowers its fill amount each frame (faster above 0.3)
// while `clock` (seconds of wiping) is below `waittime` and the fill is not yet 0, then hides it.
zb::Routine ClearOut(const zb::Component& owner, zb::Image* image, float waittime, float* clock);

} // namespace menu_moves
