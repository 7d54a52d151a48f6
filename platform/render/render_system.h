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
// ball-sized redraw. The window's events are read here: closing quits the engine, focus
// changes reach Engine::setApplicationFocus, and input goes to the InputSystem through InputEventSource.
#include "platform/core/engine.h"
#include "platform/render/picture.h"
#include "platform/render/raw_input.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer_choice.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zb {

class Camera;
class Renderer;

enum class RenderBackend { Window, Offscreen, Headless };

struct RenderOptions {
    RenderBackend backend = RenderBackend::Window;
    int width = 1280;
    int height = 720;
    std::string title = "Zembro";
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // How the window draws (see renderer_choice.h); `software` forces the software path.
    RenderDriver driver = RenderDriver::Auto;
    bool software = false;
    // The window is made but not shown (screenshots in tests still work).
    bool hidden = false;
    // Colour of the letterbox bars and of anything no camera covers.
    Color clearColor = Color::black();
    // Frame-rate cap while animating when the display's rate is unknown.
    float fallbackRefreshHz = 60;
};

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
    std::optional<Picture> readPixels();
    // Draws a fresh frame of `engine` and writes it as PNG; false when headless or on error.
    bool saveScreenshot(Engine& engine, const std::string& path);

    // Pacing: the display's refresh interval in seconds, and a sleep that ends early when an event comes.
    double refreshInterval() const;
    void waitForEvents(double seconds);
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
    struct Backend;
    struct Drawn {
        std::uint64_t state = 0;    // what was drawn: settings stamp, pose, object
        std::optional<Rect> bounds; // where, in pixels
        std::uint64_t frame = 0;    // last frame it was live
    };
    void pumpEvents(Engine* engine);
    void handleWindowEvents(Engine* engine);
    void renderFrame(Engine& engine, bool show);
    std::vector<Camera*> liveCameras(Engine& engine) const;
    // Every camera and renderer on a live object, found again only when the live set changed.
    void relist(const Engine& engine) const;
    std::uint64_t cameraSignature(const std::vector<Camera*>& cameras) const;
    std::optional<Rect> boundsOf(const Renderer& r, const std::vector<Camera*>& cameras,
                                 std::uint64_t frame) const;
    bool partialRedraws() const;
    void drawScene(Engine& engine, const std::vector<Camera*>& cameras, const std::vector<Rect>& regions,
                   bool full);
    void present(const std::vector<Rect>& regions, bool full);

    RenderOptions options_;
    std::unique_ptr<Backend> backend_;
    RenderFrameStats stats_;
    std::unordered_map<const Renderer*, Drawn> drawn_;
    std::uint64_t cameraSignature_ = 0;
    std::uint64_t frameNumber_ = 0;
    bool forceRedraw_ = true;
    bool drewLastFrame_ = false;
    bool eventsPending_ = false;
    std::string shownScene_; // the scene whose first frame was last shown, for the log
    mutable std::uint64_t listedStamp_ = 0;
    mutable std::vector<Camera*> listedCameras_;
    mutable std::vector<Renderer*> listedRenderers_;
};

} // namespace zb
