/*
 * Owns the place frames are drawn to and hides which of three kinds it is: an SDL window, a
 * surface in memory, or a RecordingDevice without pixels. The constructor tries the requested kind
 * and falls back to headless, after which a device and a Painter exist for beginFrame, drawing,
 * endFrame and present, in that order. SDL events are translated by Impl::handle into input for
 * the queue and into WindowEvents flags, whether they were polled or arrived during a wait.
 * Positions are flipped on the way from SDL's top-left origin to the lower-left one used above.
 */
#include "platform/render/render_target.h"

#include "platform/core/log.h"
#include "platform/render/painter.h"
#include "platform/render/recording_device.h"
#include "platform/render/renderer_choice.h"
#include "platform/render/sdl_device.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <thread>

namespace zb {
namespace {

// Letters, digits and F1 to F12 are mapped by offset, which needs both SDL's codes and the Key
// enum to run without gaps in the same order. SDLK_c is 2 past SDLK_a, so it gives Key(A + 2),
// which is Key::C. Inserting a Key inside one of these runs would shift the ones after it.
Key mapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return Key::Escape;
    // Android's back button arrives as this code.
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    default:
        return Key::Unknown;
    }
}

// Each KMOD mask covers the left and the right key, so either one sets the flag. The values follow
// the field order of KeyModifiers: shift, control, alt.
KeyModifiers mapModifiers(Uint16 m) {
    return {(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0};
}

// SDL's video subsystem is shared by every RenderSystem of the process.
bool acquireVideo() {
    // SDL counts these calls, so each success needs exactly one SDL_QuitSubSystem; close() makes
    // it when `video` is set.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("window: SDL video failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

// A window target holds window, renderer and sdl; an offscreen one surface, renderer and sdl; a
// headless one only recording. A null renderer therefore means no pixels, and width(), height()
// and readPixels rely on that.
struct RenderTarget::Impl {
    RenderBackend kind = RenderBackend::Headless;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // offscreen target
    // True while this target holds one count of SDL's video subsystem.
    bool video = false;
    std::unique_ptr<SdlDevice> sdl;
    std::unique_ptr<RecordingDevice> recording;
    std::unique_ptr<Painter> painter;
    bool fullscreen = false;
    bool softwareFrame = false; // the frame is a surface in memory that keeps its pixels
    double refresh = 1.0 / 60;
    int fallbackWidth = 0, fallbackHeight = 0;

    ~Impl() { close(); }

    // Releases in reverse order of making: the painter refers to the device, the device to the
    // renderer, the renderer to the window or surface. Pointers are nulled, so it also copes with
    // a half-finished open and with being called twice.
    void close() {
        softwareFrame = false;
        painter.reset();
        sdl.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (window)
            SDL_DestroyWindow(window);
        window = nullptr;
        if (surface)
            SDL_FreeSurface(surface);
        surface = nullptr;
        if (video) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            // With nothing else of SDL in use, a full quit also closes its D-Bus connection.
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
                SDL_Quit();
        }
        video = false;
    }

    // Needs one of the open functions to have succeeded; otherwise both pointers are null.
    RenderDevice& device() {
        if (sdl)
            return *sdl;
        return *recording;
    }

    // On failure, whatever was made stays in the fields for close() to free.
    bool openOffscreen(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface)
            return false;
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer)
            return false;
        // The lambda keeps a plain copy of the pointer. close() destroys the device before freeing
        // the surface, so the copy never outlives it.
        SDL_Surface* target = surface;
        sdl = std::make_unique<SdlDevice>(renderer, [target] { return target; });
        softwareFrame = true;
        painter = std::make_unique<Painter>(*sdl);
        kind = RenderBackend::Offscreen;
        return true;
    }

    // Tries OpenGL if wanted, then SDL's software renderer. On false the window or video count may
    // still be held, and the constructor calls close().
    bool openWindow(const RenderOptions& o) {
        // The software flag beats any driver setting.
        RenderDriver driver = o.software ? RenderDriver::Software : o.driver;
        // OpenGL is tried only where it may be accelerated, and the window is made for it from the start,
        // so the renderer never has to make the window again.
        bool tryGl = driver == RenderDriver::OpenGL || (driver == RenderDriver::Auto && hasGraphicsDevice());
        if (!tryGl)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Keeps a fullscreen window up when another window takes the focus.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (!acquireVideo())
            return false;
        // Set before anything else can fail, so close() gives the count back.
        video = true;
        // With high DPI the output can have more pixels than the window has units; toScreen does
        // the conversion.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (tryGl)
            flags |= SDL_WINDOW_OPENGL;
        if (o.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        // Desktop fullscreen keeps the display's mode and stretches the window over it.
        if (o.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
        if (!window) {
            log::error(std::string("window: cannot open: ") + SDL_GetError());
            return false;
        }
        fullscreen = o.fullscreen;
        Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        if (tryGl) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
            std::string gl = renderer ? currentGlRenderer() : std::string();
            // Only Auto gives up an OpenGL that runs on the CPU; an explicit OpenGL choice keeps
            // it.
            if (renderer && driver == RenderDriver::Auto && isSoftwareRasteriser(gl)) {
                log::info("window: OpenGL runs on the CPU here (" + gl + "); drawing with the software path");
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
                // The hint was not set above because OpenGL was being tried. SDL consults it when
                // it sets up the window surface, so it must be in place before the software
                // renderer is made.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            } else if (!renderer) {
                log::info(std::string("window: no accelerated renderer (") + SDL_GetError() +
                          "), using software");
            }
        }
        // Reached by three routes: OpenGL not tried, not available, or just rejected.
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!renderer) {
            log::error(std::string("window: cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(window);
        // SDL reports a rate of 0 when it is unknown. A 144 Hz display gives about 0.0069 s; the
        // fallback is held to at least 1 Hz, so the interval is never above one second or a
        // division by zero.
        if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
            refresh = 1.0 / double(mode.refresh_rate);
        else
            refresh = 1.0 / double(std::max(o.fallbackRefreshHz, 1.0f));
        SDL_RendererInfo info;
        // Asks the renderer that was really made, since the fallback may differ from the options.
        bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        log::info(std::string("window: drawing with ") + (software ? "the software path" : info.name));
        // The lambda asks SDL for the surface at every call instead of keeping a pointer, because
        // SDL replaces the window surface when the window is resized.
        SDL_Window* w = window;
        sdl = software ? std::make_unique<SdlDevice>(renderer, [w] { return SDL_GetWindowSurface(w); })
                       : std::make_unique<SdlDevice>(renderer);
        softwareFrame = software;
        painter = std::make_unique<Painter>(*sdl);
        kind = RenderBackend::Window;
        SDL_StopTextInput(); // on until a text field asks, which would otherwise swallow key presses
        return true;
    }

    void openHeadless(int w, int h) {
        recording = std::make_unique<RecordingDevice>(w, h);
        painter = std::make_unique<Painter>(*recording);
        kind = RenderBackend::Headless;
    }

    // Pixels of the render output, not window units. The fallback size answers while neither a
    // renderer nor a recording device exists.
    int width() const {
        if (renderer) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            return w;
        }
        return recording ? recording->width() : fallbackWidth;
    }

    int height() const {
        if (renderer) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            return h;
        }
        return recording ? recording->height() : fallbackHeight;
    }

    void setFullscreen(bool on, WindowEvents& events) {
        if (!window || on == fullscreen)
            return;
        // `fullscreen` changes only if SDL agreed, so a failed switch can be tried again. A redraw
        // is asked for either way.
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            fullscreen = on;
        else
            log::error(std::string("window: fullscreen failed: ") + SDL_GetError());
        events.redraw = true;
    }

    void toggleFullscreen(WindowEvents& events) { setFullscreen(!fullscreen, events); }

    // Window coordinates (top-left origin, window units) to screen points (pixels, lower-left origin).
    Vec2 toScreen(float x, float y) const {
        // Stays 1 to 1 when there is no window.
        float sx = 1, sy = 1;
        if (window && renderer) {
            int ww = 1, wh = 1, rw = 1, rh = 1;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GetRendererOutputSize(renderer, &rw, &rh);
            // A size of 0 is treated as 1 to avoid dividing by zero.
            sx = float(rw) / float(std::max(ww, 1));
            sy = float(rh) / float(std::max(wh, 1));
        }
        // For a window of 1280 by 720 units with 2560 by 1440 pixels the scale is 2, so the point
        // (100, 50) becomes (200, 1440 - 100) = (200, 1340).
        return {x * sx, float(height()) - y * sy};
    }

    // Turns one SDL event into at most one queued input event, plus flags in `events`. Flags are
    // only added to, so one WindowEvents can collect a whole batch. Unhandled types are dropped.
    void handle(const SDL_Event& e, std::vector<RawInputEvent>& queue, WindowEvents& events) {
        RawInputEvent in;
        switch (e.type) {
        case SDL_QUIT:
            events.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                // The event from pushCloseEvent comes alone, so it has to quit by itself. When the
                // user closes the last window SDL sends SDL_QUIT too, which just sets the same
                // flag again.
                events.quit = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Focus is reported twice: the flag is for the engine, the queued event for the
                // input side, where it keeps its place among the other input.
                events.focus = true;
                in.kind = RawInputEvent::Kind::FocusGained;
                queue.push_back(in);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.focus = false;
                in.kind = RawInputEvent::Kind::FocusLost;
                queue.push_back(in);
                break;
            default:
                events.redraw = true;
                break; // exposed, resized, shown, restored: draw again
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            in.kind = e.type == SDL_KEYDOWN ? RawInputEvent::Kind::KeyDown : RawInputEvent::Kind::KeyUp;
            // The keycode follows the keyboard layout, not the key's physical position.
            in.key = mapKey(e.key.keysym.sym);
            in.modifiers = mapModifiers(e.key.keysym.mod);
            in.repeat = e.key.repeat != 0;
            // Repeats are ignored, so holding F11 toggles once. The key press is still queued like
            // any other.
            if (e.type == SDL_KEYDOWN && in.key == Key::F11 && !in.repeat)
                toggleFullscreen(events);
            queue.push_back(in);
            break;
        }
        case SDL_TEXTINPUT:
            in.kind = RawInputEvent::Kind::Text;
            // Copied into a string, because the SDL event is reused for the next one.
            in.text = e.text.text;
            queue.push_back(in);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break; // the touch itself arrives as a finger event
            in.kind = RawInputEvent::Kind::MouseMove;
            in.position = toScreen(float(e.motion.x), float(e.motion.y));
            // SDL counts y downwards, so the vertical motion changes sign.
            in.delta = {float(e.motion.xrel), -float(e.motion.yrel)};
            queue.push_back(in);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // As for motion: without this a tap would count both as a touch and as a click.
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            in.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? RawInputEvent::Kind::MouseDown : RawInputEvent::Kind::MouseUp;
            in.position = toScreen(float(e.button.x), float(e.button.y));
            in.button = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                        : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                               : MouseButton::Left;
            queue.push_back(in);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // With reversed ("natural") scrolling SDL delivers the values already negated;
            // multiplying by -1 undoes it, so -1 becomes +1 and up means the same on every system.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            in.kind = RawInputEvent::Kind::Wheel;
            in.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            queue.push_back(in);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            in.kind = e.type == SDL_FINGERDOWN ? RawInputEvent::Kind::TouchDown
                      : e.type == SDL_FINGERUP ? RawInputEvent::Kind::TouchUp
                                               : RawInputEvent::Kind::TouchMove;
            int w = width(), h = height();
            // Finger positions are fractions of the window from the top-left. On 1280 by 720
            // pixels, (0.5, 0.25) becomes (640, 0.75 * 720) = (640, 540).
            in.position = {e.tfinger.x * float(w), (1 - e.tfinger.y) * float(h)};
            in.delta = {e.tfinger.dx * float(w), -e.tfinger.dy * float(h)};
            in.finger = std::int64_t(e.tfinger.fingerId);
            queue.push_back(in);
            break;
        }
        default:
            break;
        }
    }
};

RenderTarget::RenderTarget(const RenderOptions& options) : impl_(std::make_unique<Impl>()) {
    Impl& t = *impl_;
    // Stored before opening, so width() and height() have an answer throughout.
    t.fallbackWidth = options.width;
    t.fallbackHeight = options.height;
    bool ok = false;
    if (options.backend == RenderBackend::Window)
        ok = t.openWindow(options);
    else if (options.backend == RenderBackend::Offscreen)
        ok = t.openOffscreen(options.width, options.height);
    if (!ok) {
        // Headless on request is no failure, so it is not logged and there is nothing to close.
        if (options.backend != RenderBackend::Headless) {
            log::error("render: no window; running headless");
            // Clears the remains of the failed open first; a leftover renderer would make the
            // headless target claim to draw pixels.
            t.close();
        }
        t.openHeadless(options.width, options.height);
    }
}

// Defaulted here, where Impl is a complete type and can be deleted.
RenderTarget::~RenderTarget() = default;

RenderBackend RenderTarget::kind() const {
    return impl_->kind;
}

int RenderTarget::width() const {
    return impl_->width();
}

int RenderTarget::height() const {
    return impl_->height();
}

// A window is resized in window units, and a headless target just notes the numbers.
void RenderTarget::resize(int width, int height) {
    Impl& t = *impl_;
    if (t.kind == RenderBackend::Window) {
        SDL_SetWindowSize(t.window, width, height);
    } else if (t.kind == RenderBackend::Offscreen) {
        // An SDL surface cannot change its size, so everything is rebuilt. The old pixels are
        // lost, and references taken earlier from device() or painter() no longer hold.
        t.close();
        if (!t.openOffscreen(width, height))
            t.openHeadless(width, height);
    } else {
        t.recording->resize(width, height);
    }
}

bool RenderTarget::fullscreen() const {
    return impl_->fullscreen;
}

void RenderTarget::setFullscreen(bool on) {
    // The redraw flag is dropped here; RenderSystem::setFullscreen forces the redraw itself.
    WindowEvents ignored;
    impl_->setFullscreen(on, ignored);
}

void RenderTarget::raise() {
    Impl& t = *impl_;
    if (!t.window)
        return;
    SDL_RestoreWindow(t.window); // un-minimise first: a minimised window cannot come to the front
    SDL_RaiseWindow(t.window);
}

// Sent through SDL's queue, so the close is handled on the next poll or wait just like a click on
// the button. False tells the caller that no such event will come.
bool RenderTarget::pushCloseEvent() {
    Impl& t = *impl_;
    if (!t.window)
        return false;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(t.window);
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
    // error.
    return SDL_PushEvent(&e) == 1;
}

void RenderTarget::setIcon(const Picture& icon) {
    Impl& t = *impl_;
    if (!t.window || icon.width <= 0 || icon.height <= 0)
        return;
    // The surface only borrows the icon's pixels, so freeing it below leaves the Picture as it
    // was.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(t.window, surface); // SDL copies the pixels
    SDL_FreeSurface(surface);
}

std::string RenderTarget::rendererName() const {
    if (!impl_->renderer)
        return "headless";
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->renderer, &info) == 0 && info.name)
        return info.name;
    return "unknown";
}

RenderDevice& RenderTarget::device() {
    return impl_->device();
}

Painter& RenderTarget::painter() {
    return *impl_->painter;
}

bool RenderTarget::drawsPixels() const {
    return impl_->renderer != nullptr;
}

// True only for software frames, where a partial redraw can build on the frame before. Accelerated
// back buffers give no such promise after a present.
bool RenderTarget::keepsPixels() const {
    return impl_->sdl && impl_->softwareFrame;
}

void RenderTarget::beginFrame() {
    Impl& t = *impl_;
    if (t.sdl)
        t.sdl->beginFrame();
    else
        t.recording->beginFrame();
}

void RenderTarget::endFrame() {
    Impl& t = *impl_;
    if (t.sdl) {
        // SDL batches its drawing calls; this carries them out before the device ends its frame.
        SDL_RenderFlush(t.renderer);
        t.sdl->endFrame();
    }
}

void RenderTarget::releaseUndrawn() {
    if (impl_->sdl)
        impl_->sdl->releaseUndrawn();
}

void RenderTarget::present(const std::vector<Rect>& regions, bool full) {
    Impl& t = *impl_;
    if (!t.renderer || t.kind != RenderBackend::Window)
        return;
    // An accelerated target is always shown whole, whatever the regions say.
    if (full || !t.softwareFrame) {
        SDL_RenderPresent(t.renderer);
        return;
    }
    // Only the redrawn parts go to the screen.
    SDL_RenderFlush(t.renderer);
    // Regions have a lower-left origin, SDL's rectangles a top-left one. With h = 720, the region
    // {10, 100, 50, 40} becomes {10, 720 - 140, 50, 40}, so its y is 580. The casts cut off
    // fractions, so edges are expected on whole pixels.
    std::vector<SDL_Rect> rects;
    int h = height();
    for (const Rect& r : regions)
        rects.push_back({int(r.x), h - int(r.y + r.height), int(r.width), int(r.height)});
    SDL_UpdateWindowSurfaceRects(t.window, rects.data(), int(rects.size()));
}

std::optional<Picture> RenderTarget::readPixels() {
    Impl& t = *impl_;
    if (!t.renderer)
        return std::nullopt;
    int w = width(), h = height();
    Picture out(w, h);
    // The null rectangle means the whole output; w * 4 matches Picture's packed rows.
    if (SDL_RenderReadPixels(t.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
        log::error(std::string("render: cannot read pixels: ") + SDL_GetError());
        return std::nullopt;
    }
    // The frame is opaque: what the window shows.
    for (std::size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return out;
}

// Measured once, when the window opens; offscreen and headless targets keep 1/60.
double RenderTarget::refreshInterval() const {
    return impl_->refresh;
}

void RenderTarget::pollEvents(std::vector<RawInputEvent>& queue, WindowEvents& events) {
    if (impl_->kind != RenderBackend::Window)
        return;
    // Empties SDL's queue completely, so a burst of input reaches the same frame.
    SDL_Event e;
    while (SDL_PollEvent(&e))
        impl_->handle(e, queue, events);
}

bool RenderTarget::waitForEvent(double seconds, std::vector<RawInputEvent>& queue, WindowEvents& events,
                                bool untilEvent) {
    if (seconds <= 0)
        return false;
    // No events can come without a window, so the time is simply slept away.
    if (impl_->kind != RenderBackend::Window) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return false;
    }
    // Sleep in the event wait; events that come meanwhile are queued for the next frame.
    bool came = false;
    // A fixed end time, so that events arriving meanwhile do not lengthen the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        auto left = std::chrono::duration<double, std::milli>(end - std::chrono::steady_clock::now()).count();
        // SDL waits in whole milliseconds, so a remainder this small is left unslept rather than
        // overshot.
        if (left <= 0.25)
            break;
        SDL_Event e;
        // At least 1 ms, since a timeout of 0 would return at once and make the loop spin. With
        // 16.7 ms left it waits 16, then 1 for the remaining 0.7, ending about 0.3 ms late.
        if (SDL_WaitEventTimeout(&e, std::max(1, int(left))) == 1) {
            impl_->handle(e, queue, events);
            came = true;
            // Otherwise the loop goes on collecting events until the time is up.
            if (untilEvent)
                break;
        }
    }
    return came;
}

// False means there is no system clipboard here, and leaves `out` untouched.
bool RenderTarget::clipboardText(std::string& out) {
    if (impl_->kind != RenderBackend::Window)
        return false;
    char* text = SDL_GetClipboardText();
    out = text ? text : "";
    // SDL allocated the text, so it must be released with SDL_free once copied.
    SDL_free(text);
    return true;
}

bool RenderTarget::setClipboardText(const std::string& text) {
    if (impl_->kind != RenderBackend::Window)
        return false;
    SDL_SetClipboardText(text.c_str());
    return true;
}

void RenderTarget::setTextInputActive(bool active) {
    if (impl_->kind != RenderBackend::Window)
        return;
    // While this is on, SDL delivers typed characters as SDL_TEXTINPUT, which handle() queues as
    // Text events.
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace zb
