#pragma once
// The one place that names every scene of the game with its build index. Scenes are registered in this
// order, so a scene's build index is its place in the list; the main menu loads 3, 4 and 5 by index.
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zb {
class Engine;
}

namespace zb::app {

// The start-up scenes, each a complete path from launch to a menu (the first one opened is a setting).
inline constexpr const char* kDeviceStartScene = "0.DeviceStart";   // device identity, then "2.Menu"
inline constexpr const char* kEmailStartScene = "1.EmailStart";     // e-mail account, then "2.Menu"
inline constexpr const char* kAccountStartScene = "1.AccountStart"; // user name or device, then "2.Menu1"
inline constexpr const char* kGalleryScene = "Gallery";
inline constexpr const char* kCardsDemoScene = "CardsDemo";

struct SceneListEntry {
    const char* name;
    int buildIndex;
    void (*build)(Engine&);
    std::shared_ptr<const void> (*prepare)() =
        nullptr; // work the build can have done ahead, off the main thread
};

// Every scene, in build order.
std::span<const SceneListEntry> sceneList();
void registerScenes(Engine& engine);

// The start-up scene of the setting "start_flow" (default "device"), or the setting "start_scene" when
// it names a scene.
std::string configuredStartScene();
// The start-up scene of a start-up flow: "device", "email" or "account"; empty for another text.
std::string startSceneOfFlow(std::string_view flow);

} // namespace zb::app
