#pragma once
// Where frames go, and the window's events: an SDL window, an offscreen software surface (real pixels
// without a display), or nothing at all (headless). Internal to platform/render; RenderSystem drives it.
//
// Window events become RawInputEvents in a queue the InputSystem takes; closing the window and focus
// changes are reported as WindowEvents for the engine. F11 toggles fullscreen here.
#include "platform/core/math.h"
#include "platform/render/picture.h"
#include "platform/render/raw_input.h"
#include "platform/render/render_options.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zb {

class Painter;
class RenderDevice;

// What the window said since it was last asked, besides input.
struct WindowEvents {
    bool quit = false;
    std::optional<bool> focus;
    bool redraw = false; // exposed, resized, restored, fullscreen toggled: draw the whole frame again
};

class RenderTarget {
public:
    // Opens what `options` ask for; a window or surface that cannot open falls back to headless.
    explicit RenderTarget(const RenderOptions& options);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    RenderBackend kind() const;
    int width() const;
    int height() const;
    // A window is resized; an offscreen surface is made again at the new size; headless just changes size.
    void resize(int width, int height);

    bool fullscreen() const;
    void setFullscreen(bool on);
    void raise();
    // Queues the event the window's close button sends; false when there is no window.
    bool pushCloseEvent();
    void setIcon(const Picture& icon);
    std::string rendererName() const;

    RenderDevice& device();
    Painter& painter();
    // True when real pixels are drawn (window or offscreen).
    bool drawsPixels() const;
    // True when the frame keeps its pixels from one frame to the next, so parts can be redrawn alone.
    bool keepsPixels() const;

    void beginFrame();
    void endFrame();
    // Lets go of the device's copies of pictures the last frame did not draw.
    void releaseUndrawn();
    // Shows the frame: the redrawn regions only when the frame keeps its pixels and is not `full`.
    void present(const std::vector<Rect>& regions, bool full);
    // The last drawn frame's pixels, opaque (empty when headless).
    [[nodiscard]] std::optional<Picture> readPixels();

    double refreshInterval() const;
    // Reads every waiting window event.
    void pollEvents(std::vector<RawInputEvent>& queue, WindowEvents& events);
    // Sleeps up to `seconds`, collecting the events that come meanwhile; true when one came. With
    // `untilEvent` the wait ends as soon as one came.
    bool waitForEvent(double seconds, std::vector<RawInputEvent>& queue, WindowEvents& events,
                      bool untilEvent = false);

    // Clipboard and text input; false when there is no window to use.
    bool clipboardText(std::string& out);
    bool setClipboardText(const std::string& text);
    void setTextInputActive(bool active);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zb
