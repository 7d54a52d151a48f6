#pragma once
// Wiring checks: a missing instance, hook or component that only a fault in the game's own set-up can
// cause, as opposed to a headless run or an offline player, where a missing piece is expected.
//
//   if (!ZB_WIRED(dealer, "the table's card dealer"))
//       return;
//
// ZB_WIRED(condition, what) is the condition's truth. When it is false, builds with tests (Debug and
// optimised alike) stop at once with the place and what was missing, so the fault shows in the test that
// caused it instead of as a quiet skip. A player's build (configured without tests, which defines
// ZEMBRO_NO_WIRING_CHECKS) logs the fault once per place and lets the caller go on without the missing
// piece: a game that carries on is better for a player than a crash.
#include <string_view>

namespace zb::wiring {

// `what` is only made when the check fails, so it may be built from strings.
[[noreturn]] void stop(std::string_view what, const char* condition, const char* file, int line);
// Logs the fault the first time this place reports it.
void report(std::string_view what, const char* condition, const char* file, int line);

} // namespace zb::wiring

#if defined(ZEMBRO_NO_WIRING_CHECKS)
#define ZB_WIRED(condition, what)                                                                            \
    (static_cast<bool>(condition) || (::zb::wiring::report(what, #condition, __FILE__, __LINE__), false))
#else
#define ZB_WIRED(condition, what)                                                                            \
    (static_cast<bool>(condition) || (::zb::wiring::stop(what, #condition, __FILE__, __LINE__), false))
#endif
