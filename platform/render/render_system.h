#pragma once
// The renderer in the engine loop: a window through SDL2, an offscreen software surface, or nothing.
//
// Window: titled "Zembro", resizable, F11 toggles fullscreen, vsync where the driver has it; the software
// renderer (SDL_FRAMEBUFFER_ACCELERATION=0, which is five times faster under X11 than SDL's default present)
// can be chosen. Offscreen: SDL's software renderer into memory, real pixels without a display. Headless: no
// pixels at all; cameras and layout still see the configured screen size.
//
// A frame is drawn only when something drawn changed: a renderer's settings (Renderer::markChanged), the pose
// of a drawn object or a camera, which renderers and cameras are live, the window; otherwise render() returns
// at once. Engine::requestRedraw() is only a hint (the engine raises it for every transform set);
// invalidate() forces the next frame. Software frames (window with the software renderer, offscreen) are
// redrawn and shown only where renderers changed (Renderer::pixelBounds), so one rolling ball costs a
// ball-sized redraw (see damage_tracker.h; the drawing itself is scene_drawer.h). The window's events are
// read here (render_target.h): closing quits the engine, focus changes reach Engine::setApplicationFocus,
// and input goes to the InputSystem through InputEventSource.
#include "platform/core/engine.h"
#include "platform/render/damage_tracker.h"
#include "platform/render/picture.h"
#include "platform/render/raw_input.h"
#include "platform/render/render_device.h"
#include "platform/render/render_options.h"
#include "platform/render/render_target.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zb {

class Camera;
class Renderer;

struct RenderFrameStats {
    std::uint64_t framesDrawn = 0;
    std::uint64_t framesSkipped = 0;
    int renderersDrawn = 0; // in the last drawn frame
    int regions = 0;        // redrawn parts of the last frame; 0 when it was drawn whole
    DrawStats device;       // of the last drawn frame
    double lastDrawSeconds = 0;
};

class RenderSystem : public EngineSystem, public InputEventSource {
public:
    // A window that cannot open (no display) falls back to headless with one log line.
    explicit RenderSystem(RenderOptions options = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderBackend backend() const;
    const RenderOptions& options() const { return options_; }
    int screenWidth() const;
    int screenHeight() const;
    Vec2 screenSize() const { return {float(screenWidth()), float(screenHeight())}; }
    // Headless and offscreen targets can be resized by hand (tests of other aspects).
    void setScreenSize(int width, int height);

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    // Brings the window to the front (a second start of the game asks for this).
    void raiseWindow();
    // Queues the event the window's close button sends (input scripts; headless: the engine quits).
    void requestWindowClose(Engine& engine);
    void setWindowIcon(const Picture& icon);
    std::string rendererName() const; // "software", "opengl", "headless", ...

    // EngineSystem.
    void input(Engine& engine) override;
    void render(Engine& engine) override;

    // Draws and shows the whole scene now, whether or not anything changed (benchmarks, screenshots).
    void drawNow(Engine& engine);
    // True when the last render() call drew a frame.
    bool drewLastFrame() const { return drewLastFrame_; }
    const RenderFrameStats& stats() const { return stats_; }
    void invalidate() { forceRedraw_ = true; }

    // The last drawn frame's pixels (empty when headless).
    [[nodiscard]] std::optional<Picture> readPixels();
    // Draws a fresh frame of `engine` and writes it as PNG; false when headless or on error.
    [[nodiscard]] bool saveScreenshot(Engine& engine, const std::string& path);

    // Pacing: the display's refresh interval in seconds, and a sleep that collects the window's events
    // meanwhile; with `untilEvent` it ends as soon as one came. True when one came.
    double refreshInterval() const;
    bool waitForEvents(double seconds, bool untilEvent = false);
    // True when events arrived during a wait and have not been taken by the InputSystem yet.
    bool hasPendingEvents() const;

    // InputEventSource.
    void pollInputEvents(std::vector<RawInputEvent>& out) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    void setTextInputActive(bool active) override;

    // The drawing device (tests read the recording device of a headless renderer).
    RenderDevice& device();

private:
    void pumpEvents(Engine* engine);
    void takeWindowEvents(WindowEvents& events);
    void renderFrame(Engine& engine, bool show);
    std::vector<Camera*> liveCameras(Engine& engine) const;
    // Every camera and renderer on a live object, found again only when the live set changed.
    void relist(const Engine& engine) const;
    void drawFrame(Engine& engine, const std::vector<Camera*>& cameras, const Damage& damage);

    RenderOptions options_;
    std::unique_ptr<RenderTarget> target_;
    DamageTracker damage_;
    RenderFrameStats stats_;
    std::vector<RawInputEvent> queue_; // window input not yet taken by the InputSystem
    Engine* engine_ = nullptr;         // the engine that last drew, told about closing and focus
    bool quitPending_ = false;
    std::optional<bool> focusPending_;
    bool forceRedraw_ = true;
    bool drewLastFrame_ = false;
    bool eventsPending_ = false;
    std::string shownScene_; // the scene whose first frame was last shown, for the log
    std::string
        settledScene_; // the scene whose first frame was last drawn: the old scene's pictures went then
    mutable std::uint64_t listedStamp_ = 0;
    mutable std::vector<Camera*> listedCameras_;
    mutable std::vector<Renderer*> listedRenderers_;
};

} // namespace zb
