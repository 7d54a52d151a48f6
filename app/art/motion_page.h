#pragma once
// The gallery's page of interface motion: the easing styles, each animated property, the banner carousel,
// the waiting triangle, the screen wipe and run-time tweens started by buttons.
namespace zb {
class Object;
}

namespace zb::art {

// Fills `page` (a full-screen rectangle below the gallery's tabs).
void motionPage(Object& page);

} // namespace zb::art
