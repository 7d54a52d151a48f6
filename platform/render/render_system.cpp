#include "platform/render/render_system.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/picture_io.h"
#include "platform/render/recording_device.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer_choice.h"
#include "platform/render/sdl_device.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace zb {
namespace {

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

KeyModifiers mapModifiers(Uint16 m) {
    return {(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0};
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// SDL's video subsystem is shared by every RenderSystem of the process.
bool acquireVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("window: SDL video failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

struct RenderSystem::Backend {
    RenderBackend kind = RenderBackend::Headless;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // offscreen target
    bool video = false;
    std::unique_ptr<SdlDevice> sdl;
    std::unique_ptr<RecordingDevice> recording;
    std::unique_ptr<Painter> painter;
    std::vector<RawInputEvent> queue;
    Engine* engine = nullptr;
    bool quit = false;
    std::optional<bool> focus;
    bool fullscreen = false;
    bool softwareFrame = false; // the frame is a surface in memory that keeps its pixels
    double refresh = 1.0 / 60;

    ~Backend() { close(); }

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

    RenderDevice& device() {
        if (sdl)
            return *sdl;
        return *recording;
    }

    bool openOffscreen(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface)
            return false;
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer)
            return false;
        SDL_Surface* target = surface;
        sdl = std::make_unique<SdlDevice>(renderer, [target] { return target; });
        softwareFrame = true;
        painter = std::make_unique<Painter>(*sdl);
        kind = RenderBackend::Offscreen;
        return true;
    }

    bool openWindow(const RenderOptions& o) {
        RenderDriver driver = o.software ? RenderDriver::Software : o.driver;
        // OpenGL is tried only where it may be accelerated, and the window is made for it from the start,
        // so the renderer never has to make the window again.
        bool tryGl = driver == RenderDriver::OpenGL || (driver == RenderDriver::Auto && hasGraphicsDevice());
        if (!tryGl)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (!acquireVideo())
            return false;
        video = true;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (tryGl)
            flags |= SDL_WINDOW_OPENGL;
        if (o.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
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
            if (renderer && driver == RenderDriver::Auto && isSoftwareRasteriser(gl)) {
                log::info("window: OpenGL runs on the CPU here (" + gl + "); drawing with the software path");
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            } else if (!renderer) {
                log::info(std::string("window: no accelerated renderer (") + SDL_GetError() +
                          "), using software");
            }
        }
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!renderer) {
            log::error(std::string("window: cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
            refresh = 1.0 / double(mode.refresh_rate);
        else
            refresh = 1.0 / double(std::max(o.fallbackRefreshHz, 1.0f));
        SDL_RendererInfo info;
        bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        log::info(std::string("window: drawing with ") + (software ? "the software path" : info.name));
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

    int height() const {
        if (renderer) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            return h;
        }
        return recording ? recording->height() : 0;
    }

    // Window coordinates (top-left origin, window units) to screen points (pixels, lower-left origin).
    Vec2 toScreen(float x, float y) const {
        float sx = 1, sy = 1;
        if (window && renderer) {
            int ww = 1, wh = 1, rw = 1, rh = 1;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GetRendererOutputSize(renderer, &rw, &rh);
            sx = float(rw) / float(std::max(ww, 1));
            sy = float(rh) / float(std::max(wh, 1));
        }
        return {x * sx, float(height()) - y * sy};
    }

    void handle(const SDL_Event& e, bool& redraw, RenderSystem& self) {
        RawInputEvent in;
        switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focus = true;
                in.kind = RawInputEvent::Kind::FocusGained;
                queue.push_back(in);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focus = false;
                in.kind = RawInputEvent::Kind::FocusLost;
                queue.push_back(in);
                break;
            default:
                redraw = true;
                break; // exposed, resized, shown, restored: draw again
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            in.kind = e.type == SDL_KEYDOWN ? RawInputEvent::Kind::KeyDown : RawInputEvent::Kind::KeyUp;
            in.key = mapKey(e.key.keysym.sym);
            in.modifiers = mapModifiers(e.key.keysym.mod);
            in.repeat = e.key.repeat != 0;
            if (e.type == SDL_KEYDOWN && in.key == Key::F11 && !in.repeat)
                self.toggleFullscreen();
            queue.push_back(in);
            break;
        }
        case SDL_TEXTINPUT:
            in.kind = RawInputEvent::Kind::Text;
            in.text = e.text.text;
            queue.push_back(in);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break; // the touch itself arrives as a finger event
            in.kind = RawInputEvent::Kind::MouseMove;
            in.position = toScreen(float(e.motion.x), float(e.motion.y));
            in.delta = {float(e.motion.xrel), -float(e.motion.yrel)};
            queue.push_back(in);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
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
            int w = self.screenWidth(), h = self.screenHeight();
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

RenderSystem::RenderSystem(RenderOptions options)
    : options_(std::move(options)), backend_(std::make_unique<Backend>()) {
    bool ok = false;
    if (options_.backend == RenderBackend::Window)
        ok = backend_->openWindow(options_);
    else if (options_.backend == RenderBackend::Offscreen)
        ok = backend_->openOffscreen(options_.width, options_.height);
    if (!ok) {
        if (options_.backend != RenderBackend::Headless) {
            log::error("render: no window; running headless");
            backend_->close();
        }
        backend_->openHeadless(options_.width, options_.height);
    }
}

RenderSystem::~RenderSystem() = default;

RenderBackend RenderSystem::backend() const {
    return backend_->kind;
}

int RenderSystem::screenWidth() const {
    if (backend_->renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(backend_->renderer, &w, &h);
        return w;
    }
    return backend_->recording ? backend_->recording->width() : options_.width;
}

int RenderSystem::screenHeight() const {
    if (backend_->renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(backend_->renderer, &w, &h);
        return h;
    }
    return backend_->recording ? backend_->recording->height() : options_.height;
}

void RenderSystem::setScreenSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Backend& b = *backend_;
    if (b.kind == RenderBackend::Window) {
        SDL_SetWindowSize(b.window, width, height);
    } else if (b.kind == RenderBackend::Offscreen) {
        b.close();
        if (!b.openOffscreen(width, height))
            b.openHeadless(width, height);
    } else {
        b.recording->resize(width, height);
    }
    forceRedraw_ = true;
}

bool RenderSystem::fullscreen() const {
    return backend_->fullscreen;
}

void RenderSystem::setFullscreen(bool on) {
    Backend& b = *backend_;
    if (!b.window || on == b.fullscreen)
        return;
    if (SDL_SetWindowFullscreen(b.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        b.fullscreen = on;
    else
        log::error(std::string("window: fullscreen failed: ") + SDL_GetError());
    forceRedraw_ = true;
}

void RenderSystem::raiseWindow() {
    Backend& b = *backend_;
    if (!b.window)
        return;
    SDL_RestoreWindow(b.window); // un-minimise first: a minimised window cannot come to the front
    SDL_RaiseWindow(b.window);
    forceRedraw_ = true;
}

void RenderSystem::setWindowIcon(const Picture& icon) {
    Backend& b = *backend_;
    if (!b.window || icon.width <= 0 || icon.height <= 0)
        return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(b.window, surface); // SDL copies the pixels
    SDL_FreeSurface(surface);
}

std::string RenderSystem::rendererName() const {
    if (!backend_->renderer)
        return "headless";
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(backend_->renderer, &info) == 0 && info.name)
        return info.name;
    return "unknown";
}

RenderDevice& RenderSystem::device() {
    return backend_->device();
}

void RenderSystem::pumpEvents(Engine* engine) {
    Backend& b = *backend_;
    if (engine)
        b.engine = engine;
    if (b.kind == RenderBackend::Window) {
        SDL_Event e;
        bool redraw = false;
        while (SDL_PollEvent(&e))
            b.handle(e, redraw, *this);
        if (redraw)
            forceRedraw_ = true;
    }
    handleWindowEvents(b.engine);
}

void RenderSystem::handleWindowEvents(Engine* engine) {
    Backend& b = *backend_;
    if (!engine)
        return;
    if (b.quit) {
        b.quit = false;
        engine->quit();
    }
    if (b.focus) {
        engine->setApplicationFocus(*b.focus);
        b.focus.reset();
    }
}

void RenderSystem::input(Engine& engine) {
    pumpEvents(&engine);
}

void RenderSystem::pollInputEvents(std::vector<RawInputEvent>& out) {
    pumpEvents(nullptr);
    auto& q = backend_->queue;
    out.insert(out.end(), std::make_move_iterator(q.begin()), std::make_move_iterator(q.end()));
    q.clear();
    eventsPending_ = false;
}

bool RenderSystem::hasPendingEvents() const {
    return !backend_->queue.empty() || eventsPending_;
}

std::string RenderSystem::clipboardText() {
    if (backend_->kind != RenderBackend::Window)
        return InputEventSource::clipboardText();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void RenderSystem::setClipboardText(const std::string& text) {
    if (backend_->kind != RenderBackend::Window) {
        InputEventSource::setClipboardText(text);
        return;
    }
    SDL_SetClipboardText(text.c_str());
}

void RenderSystem::setTextInputActive(bool active) {
    if (backend_->kind != RenderBackend::Window)
        return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

double RenderSystem::refreshInterval() const {
    return backend_->refresh;
}

void RenderSystem::waitForEvents(double seconds) {
    Backend& b = *backend_;
    if (seconds <= 0)
        return;
    if (b.kind != RenderBackend::Window) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return;
    }
    // Sleep in the event wait; events that come meanwhile are queued for the next frame.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        auto left = std::chrono::duration<double, std::milli>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0.25)
            break;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, std::max(1, int(left))) == 1) {
            bool redraw = false;
            b.handle(e, redraw, *this);
            if (redraw)
                forceRedraw_ = true;
            eventsPending_ = true;
        }
    }
}

namespace {

std::uint64_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The drawn pose of an object: values, not versions, so setting a transform to what it already was (as
// per-frame code often does) does not cost a redraw.
std::uint64_t pose(std::uint64_t h, const Object& o) {
    Vec3 p = o.position(), s = o.lossyScale();
    Quat q = o.rotation();
    for (float f : {p.x, p.y, p.z, s.x, s.y, s.z, q.x, q.y, q.z, q.w})
        h = mix(h, bits(f));
    return h;
}

bool overlaps(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect unite(Rect a, Rect b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whole pixels around a region, so its edge pixels are redrawn in full.
Rect snapOut(Rect r) {
    float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.x + r.width) - x0, std::ceil(r.y + r.height) - y0};
}

RenderView viewOf(const Camera& cam, std::uint64_t frame) {
    RenderView view;
    view.camera = &cam;
    view.viewport = cam.pixelRect();
    view.pixelsPerUnit = 1.0f / cam.unitsPerPixel();
    Quat q = cam.object().rotation();
    view.cameraPosition = cam.object().position();
    view.cameraRight = q * Vec3::right();
    view.cameraUp = q * Vec3::up();
    view.cameraForward = q * Vec3::forward();
    view.frame = frame;
    return view;
}

bool sees(const Camera& cam, const Renderer& r) {
    int layer = r.object().layer();
    return !(layer >= 0 && layer < 32 && !(cam.cullingMask() & (1u << layer)));
}

} // namespace

void RenderSystem::relist(const Engine& engine) const {
    if (listedStamp_ == engine.liveSetStamp())
        return;
    listedStamp_ = engine.liveSetStamp();
    listedCameras_ = engine.findComponents<Camera>();
    listedRenderers_ = engine.findComponents<Renderer>();
}

std::vector<Camera*> RenderSystem::liveCameras(Engine& engine) const {
    relist(engine);
    std::vector<Camera*> cameras;
    for (Camera* c : listedCameras_)
        if (c->enabled())
            cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* x) { return a->depth() < x->depth(); });
    return cameras;
}

std::uint64_t RenderSystem::cameraSignature(const std::vector<Camera*>& cameras) const {
    std::uint64_t h = mix(std::uint64_t(screenWidth()), std::uint64_t(screenHeight()));
    for (Camera* c : cameras) {
        h = mix(h, reinterpret_cast<std::uintptr_t>(c));
        h = mix(h, c->changeStamp());
        h = pose(h, c->object());
    }
    return h;
}

std::optional<Rect> RenderSystem::boundsOf(const Renderer& r, const std::vector<Camera*>& cameras,
                                           std::uint64_t frame) const {
    if (r.space() == RenderSpace::Screen) {
        RenderView screen;
        screen.viewport = {0, 0, float(screenWidth()), float(screenHeight())};
        return r.pixelBounds(screen);
    }
    std::optional<Rect> all = Rect{};
    bool first = true;
    for (Camera* cam : cameras) {
        if (!sees(*cam, r))
            continue;
        RenderView view = viewOf(*cam, frame);
        std::optional<Rect> b = r.pixelBounds(view);
        if (!b)
            return std::nullopt;
        Rect clipped = intersect(*b, view.viewport);
        if (clipped.width <= 0 || clipped.height <= 0)
            continue;
        all = first ? clipped : unite(*all, clipped);
        first = false;
    }
    return all;
}

bool RenderSystem::partialRedraws() const {
    // Only a software frame keeps its pixels from one frame to the next.
    return backend_->sdl && backend_->softwareFrame;
}

void RenderSystem::render(Engine& engine) {
    renderFrame(engine, true);
}

void RenderSystem::renderFrame(Engine& engine, bool show) {
    pumpEvents(&engine);
    // The engine asks for a picture whenever any transform is set; what was drawn is compared instead.
    (void)engine.takeRedrawRequest();
    ++frameNumber_;
    std::vector<Camera*> cameras = liveCameras(engine);
    std::uint64_t camSig = cameraSignature(cameras);
    bool full = forceRedraw_ || camSig != cameraSignature_;
    std::vector<Rect> dirty;
    bool changed = full;
    for (Renderer* r : listedRenderers_) {
        if (!r->enabled())
            continue;
        std::uint64_t state = mix(reinterpret_cast<std::uintptr_t>(r), r->changeStamp());
        state = mix(state, r->object().id() * 64 + std::uint64_t(r->object().layer()));
        state = pose(state, r->object());
        auto [it, added] = drawn_.try_emplace(r);
        Drawn& d = it->second;
        d.frame = frameNumber_;
        if (!added && d.state == state && !full)
            continue;
        changed = true;
        std::optional<Rect> now = boundsOf(*r, cameras, frameNumber_);
        if (!full) {
            if (!added) {
                if (d.bounds)
                    dirty.push_back(*d.bounds);
                else
                    full = true;
            }
            if (now)
                dirty.push_back(*now);
            else
                full = true;
        }
        d.state = state;
        d.bounds = now;
    }
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (it->second.frame == frameNumber_) {
            ++it;
            continue;
        }
        changed = true;
        if (it->second.bounds)
            dirty.push_back(*it->second.bounds);
        else
            full = true;
        it = drawn_.erase(it);
    }
    if (!changed) {
        drewLastFrame_ = false;
        stats_.framesSkipped++;
        return;
    }
    // Regions: merged where they overlap; many or large ones make a full frame.
    Rect screen{0, 0, float(screenWidth()), float(screenHeight())};
    std::vector<Rect> regions;
    if (!full && partialRedraws()) {
        for (Rect r : dirty) {
            r = intersect(snapOut(r), screen);
            if (r.width > 0 && r.height > 0)
                regions.push_back(r);
        }
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < regions.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < regions.size() && !merged; ++j) {
                    Rect u = unite(regions[i], regions[j]);
                    float separate =
                        regions[i].width * regions[i].height + regions[j].width * regions[j].height;
                    if (overlaps(regions[i], regions[j]) || u.width * u.height < separate * 1.4f) {
                        regions[i] = u;
                        regions.erase(regions.begin() + std::ptrdiff_t(j));
                        merged = true;
                    }
                }
        }
        float area = 0;
        for (const Rect& r : regions)
            area += r.width * r.height;
        if (regions.size() > 32 || area > screen.width * screen.height * 0.6f)
            full = true;
        if (regions.empty() && !full) {
            // Changes that draw nothing visible (an empty text, a thing off screen).
            cameraSignature_ = camSig;
            drewLastFrame_ = false;
            stats_.framesSkipped++;
            return;
        }
    } else {
        full = true;
    }
    if (full)
        regions = {screen};
    drawScene(engine, cameras, regions, full);
    cameraSignature_ = camSig;
    forceRedraw_ = false;
    drewLastFrame_ = true;
    if (show) {
        present(regions, full);
        // One line a scene: launch and scene-change timings are read from it.
        if (engine.activeSceneName() != shownScene_) {
            shownScene_ = engine.activeSceneName();
            log::info("render: first frame of '" + shownScene_ + "' shown");
        }
    }
}

void RenderSystem::present(const std::vector<Rect>& regions, bool full) {
    Backend& b = *backend_;
    if (!b.renderer || b.kind != RenderBackend::Window)
        return;
    if (full || !b.softwareFrame) {
        SDL_RenderPresent(b.renderer);
        return;
    }
    // Only the redrawn parts go to the screen.
    SDL_RenderFlush(b.renderer);
    std::vector<SDL_Rect> rects;
    int h = screenHeight();
    for (const Rect& r : regions)
        rects.push_back({int(r.x), h - int(r.y + r.height), int(r.width), int(r.height)});
    SDL_UpdateWindowSurfaceRects(b.window, rects.data(), int(rects.size()));
}

void RenderSystem::drawNow(Engine& engine) {
    forceRedraw_ = true;
    render(engine);
}

void RenderSystem::drawScene(Engine& engine, const std::vector<Camera*>& cameras,
                             const std::vector<Rect>& regions, bool full) {
    auto started = std::chrono::steady_clock::now();
    Backend& b = *backend_;
    RenderDevice& device = b.device();
    if (b.sdl)
        b.sdl->beginFrame();
    else
        b.recording->beginFrame();
    Painter& painter = *b.painter;
    painter.resetState();

    std::vector<Renderer*> renderers;
    relist(engine);
    for (Renderer* r : listedRenderers_)
        if (r->enabled())
            renderers.push_back(r);
    // Hierarchy order breaks ties: parents before children, siblings in order, roots in creation order.
    std::unordered_map<const Object*, int> order;
    {
        int next = 0;
        std::vector<const Object*> stack;
        auto all = engine.allObjects();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (!(*it)->parent())
                stack.push_back(*it);
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            order[o] = next++;
            const auto& kids = o->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(*it);
        }
    }
    auto orderOf = [&](const Renderer* r) {
        auto it = order.find(&r->object());
        return it == order.end() ? 0 : it->second;
    };
    auto boundsKnown = [&](const Renderer* r) -> std::optional<Rect> {
        auto it = drawn_.find(r);
        return it == drawn_.end() ? std::nullopt : it->second.bounds;
    };

    struct Item {
        Renderer* r;
        float depth;
        int order;
        std::optional<Rect> bounds;
    };
    auto byOrder = [](const Item& a, const Item& x) {
        if (a.r->sortingLayer() != x.r->sortingLayer())
            return a.r->sortingLayer() < x.r->sortingLayer();
        if (a.r->sortingOrder() != x.r->sortingOrder())
            return a.r->sortingOrder() < x.r->sortingOrder();
        if (a.depth != x.depth)
            return a.depth > x.depth; // the farther first
        return a.order < x.order;
    };
    std::vector<std::pair<RenderView, std::vector<Item>>> passes;
    for (Camera* cam : cameras) {
        RenderView view = viewOf(*cam, engine.time().frameCount);
        if (view.viewport.width <= 0 || view.viewport.height <= 0)
            continue;
        std::vector<Item> items;
        for (Renderer* r : renderers)
            if (r->space() == RenderSpace::World && sees(*cam, *r))
                items.push_back({r, view.depth(r->object().position()), orderOf(r), boundsKnown(r)});
        std::stable_sort(items.begin(), items.end(), byOrder);
        passes.emplace_back(view, std::move(items));
    }
    std::vector<Item> screenItems;
    for (Renderer* r : renderers)
        if (r->space() == RenderSpace::Screen)
            screenItems.push_back({r, 0, orderOf(r), boundsKnown(r)});
    std::stable_sort(screenItems.begin(), screenItems.end(), byOrder);
    RenderView screen;
    screen.viewport = {0, 0, float(device.width()), float(device.height())};
    screen.frame = engine.time().frameCount;

    // The bars and whatever no camera covers; skipped when the first camera clears the whole screen anyway.
    bool covered = false;
    if (!cameras.empty() && cameras.front()->clearsBackground()) {
        Rect r = cameras.front()->pixelRect();
        covered = r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= float(device.width()) - 0.5f &&
                  r.y + r.height >= float(device.height()) - 0.5f;
    }

    int drawn = 0;
    device.takeApproximated();
    auto drawOne = [&](Renderer* r, const RenderView& view, Rect clip) {
        painter.resetState(clip);
        if (view.camera)
            painter.setTransform(view.planeToPixels(r->object()));
        try {
            r->draw(painter, view);
        } catch (const std::exception& e) {
            log::error(std::string("render: a renderer failed: ") + e.what());
        }
        // Drawn the quick way while changing: draw it again next frame, properly, in case it stops.
        if (device.takeApproximated())
            if (auto it = drawn_.find(r); it != drawn_.end())
                it->second.state = 0;
        ++drawn;
    };
    for (const Rect& region : regions) {
        if (!covered) {
            if (full) {
                device.clear(options_.clearColor);
            } else {
                painter.resetState();
                painter.setBlendMode(BlendMode::Opaque);
                painter.fillRect(region, options_.clearColor.withAlpha(1));
            }
        }
        for (auto& [view, items] : passes) {
            Rect clip = intersect(view.viewport, region);
            if (clip.width <= 0 || clip.height <= 0)
                continue;
            // The background, unless the first thing drawn covers the whole view anyway (the table cloth).
            if (view.camera->clearsBackground() &&
                (items.empty() || !items.front().r->coversOpaquely(view, view.viewport))) {
                painter.resetState(clip);
                painter.setBlendMode(BlendMode::Opaque);
                painter.fillRect(clip, view.camera->backgroundColor().withAlpha(1));
            }
            for (const Item& it : items)
                if (full || !it.bounds || overlaps(*it.bounds, clip))
                    drawOne(it.r, view, clip);
        }
        for (const Item& it : screenItems)
            if (full || !it.bounds || overlaps(*it.bounds, region))
                drawOne(it.r, screen, region);
    }
    painter.resetState();

    if (b.sdl) {
        SDL_RenderFlush(b.renderer);
        b.sdl->endFrame();
    }
    stats_.framesDrawn++;
    stats_.renderersDrawn = drawn;
    stats_.regions = full ? 0 : int(regions.size());
    stats_.device = device.stats();
    stats_.lastDrawSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::optional<Picture> RenderSystem::readPixels() {
    Backend& b = *backend_;
    if (!b.renderer)
        return std::nullopt;
    int w = screenWidth(), h = screenHeight();
    Picture out(w, h);
    if (SDL_RenderReadPixels(b.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
        log::error(std::string("render: cannot read pixels: ") + SDL_GetError());
        return std::nullopt;
    }
    // The frame is opaque: what the window shows.
    for (std::size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return out;
}

bool RenderSystem::saveScreenshot(Engine& engine, const std::string& path) {
    Backend& b = *backend_;
    if (!b.renderer)
        return false;
    forceRedraw_ = true;
    renderFrame(engine, false); // a full frame, drawn but not shown yet
    // Read before presenting: after a present the back buffer of accelerated renderers is undefined.
    std::optional<Picture> pixels = readPixels();
    if (b.kind == RenderBackend::Window)
        SDL_RenderPresent(b.renderer);
    if (!pixels)
        return false;
    if (!savePng(*pixels, path)) {
        log::error("render: cannot write " + path);
        return false;
    }
    log::info("render: screenshot " + path);
    return true;
}

} // namespace zb
