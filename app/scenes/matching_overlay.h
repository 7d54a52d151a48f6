#pragma once
// The matching screen over a menu: the reel of avatars, both players' sides, the versus emblem, the
// status plate, the stakes and the cancel control, with MainMenuAnimate, MatchMaking and AiProcess.
#include <functional>

namespace zb {
class Engine;
}
class MainMenuAnimate;

namespace zb::app {

struct MatchingValues {
    float matchingwaittime = 5; // seconds of "linking..."
    float prematchSec = 1;      // time left when the opponent is drawn
    float Speed = 14;           // reel speed, layout units per 1/60 s
};

// The avatars the reel turns through: avatar0 and on.
inline constexpr int kMatchingAvatars = 20;

// `onCancel` runs after the search is cancelled (the menu unlocks its tables).
MainMenuAnimate& buildMatchingOverlay(Engine& engine, const MatchingValues& values,
                                      std::function<void()> onCancel);

} // namespace zb::app
