#pragma once
// Every scene of the game, registered under its name in build order.
namespace zb {
class Engine;
}

namespace zb::app {

inline constexpr const char* kGalleryScene = "Gallery";
inline constexpr const char* kCardsDemoScene = "CardsDemo";

void registerScenes(Engine& engine);

} // namespace zb::app
