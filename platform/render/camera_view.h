#pragma once
// A camera as the renderers see it: its view for one frame, and whether it sees a renderer's layer.
#include "platform/render/render_view.h"

#include <cstdint>

namespace zb {

class Camera;
class Renderer;

RenderView viewOf(const Camera& camera, std::uint64_t frame);
bool sees(const Camera& camera, const Renderer& renderer);

} // namespace zb
