#pragma once
// The gallery: one scene that shows every picture of the art set and every interface widget and animation, on
// six pages picked by the tabs at the top. `play --gallery` opens it.
namespace zb {
class Engine;
}

namespace zb::art {

// Fills the current scene (use it as a scene builder). Registers the art providers if needed.
void buildGallery(Engine& engine);
// Names of the tabs, in order ("Cards", "Tables", "Cues", "Icons", "Motion", "Widgets").
const char* galleryPageName(int page);
inline constexpr int kGalleryPages = 6;

} // namespace zb::art
