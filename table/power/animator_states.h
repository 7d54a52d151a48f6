#pragma once
// The named states of the scene's animations that the table's controls play ("MakeVisible", "MakeHide",
// "CueSpinFade", "ChangeAlpha", ...).
#include <string_view>

namespace zb {
class Object;
}

// Plays `state` on the object's animation state machine when it has that state. An object without one
// still shows or hides as the state means to ("...Show", "MakeVisible", "CueSpinFade", "ChangeAlpha"
// show it; "...Hide", "MakeHide", "...FadeOut", "...Backwards" hide it), so a table without animations
// plays the same; any other state leaves it as it is.
void PlayAnimatorState(zb::Object* object, std::string_view state);

// Whether a state name shows its object (1), hides it (0) or neither (-1).
int AnimatorStateVisibility(std::string_view state);
