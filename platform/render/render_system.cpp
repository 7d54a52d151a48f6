/*
 * Decides per frame whether anything must be drawn, then draws and shows it through the
 * RenderTarget. Window events take two routes: input waits in queue_ for pollInputEvents, while
 * redraw, quit and focus are latched in flags that pumpEvents hands to the engine. A frame passes
 * two gates, a cheap stamp comparison and then the damage tracker, and forceRedraw_ opens the
 * first. Lists of cameras and renderers are cached by the engine's live-set stamp and shared by
 * both steps.
 */
#include "platform/render/render_system.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/font_files.h"
#include "platform/render/picture_io.h"
#include "platform/render/renderer.h"
#include "platform/render/resources.h"
#include "platform/render/scene_drawer.h"

#include <algorithm>
#include <chrono>

namespace zb {

// target_ is built from options_, not the moved-from parameter, so options_ must stay declared
// before it.
RenderSystem::RenderSystem(RenderOptions options)
    : options_(std::move(options)), target_(std::make_unique<RenderTarget>(options_)) {}

RenderSystem::~RenderSystem() = default;

RenderBackend RenderSystem::backend() const {
    return target_->kind();
}

int RenderSystem::screenWidth() const {
    return target_->width();
}

int RenderSystem::screenHeight() const {
    return target_->height();
}

void RenderSystem::setScreenSize(int width, int height) {
    // At least 1 by 1, so a zero or negative size never reaches the target.
    target_->resize(std::max(width, 1), std::max(height, 1));
    forceRedraw_ = true;
}

bool RenderSystem::fullscreen() const {
    return target_->fullscreen();
}

void RenderSystem::setFullscreen(bool on) {
    if (on == target_->fullscreen())
        return;
    target_->setFullscreen(on);
    forceRedraw_ = true;
}

void RenderSystem::raiseWindow() {
    target_->raise();
    forceRedraw_ = true;
}

void RenderSystem::requestWindowClose(Engine& engine) {
    // Without a window, or if the event is refused, no close event will come back through
    // pumpEvents, so the engine is told directly.
    if (!target_->pushCloseEvent())
        engine.quit();
}

void RenderSystem::setWindowIcon(const Picture& icon) {
    target_->setIcon(icon);
}

std::string RenderSystem::rendererName() const {
    return target_->rendererName();
}

RenderDevice& RenderSystem::device() {
    return target_->device();
}

// Only sets flags and never clears them, so news gathered in waitForEvents, where no engine is at
// hand, lasts until pumpEvents delivers it. Of several focus changes the last wins.
void RenderSystem::takeWindowEvents(WindowEvents& events) {
    if (events.redraw)
        forceRedraw_ = true;
    if (events.quit)
        quitPending_ = true;
    if (events.focus)
        focusPending_ = events.focus;
}

// A null engine means the one remembered from an earlier call. Before any engine is known, quit
// and focus stay latched and input stays queued.
void RenderSystem::pumpEvents(Engine* engine) {
    if (engine)
        engine_ = engine;
    WindowEvents events;
    target_->pollEvents(queue_, events);
    takeWindowEvents(events);
    if (!engine_)
        return;
    if (quitPending_) {
        quitPending_ = false;
        engine_->quit();
    }
    if (focusPending_) {
        engine_->setApplicationFocus(*focusPending_);
        focusPending_.reset();
    }
}

void RenderSystem::input(Engine& engine) {
    pumpEvents(&engine);
}

void RenderSystem::pollInputEvents(std::vector<RawInputEvent>& out) {
    pumpEvents(nullptr);
    // Appends after what the caller already holds; the moved-from events are then dropped, so each
    // is handed out once.
    out.insert(out.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    eventsPending_ = false;
}

bool RenderSystem::hasPendingEvents() const {
    return !queue_.empty() || eventsPending_;
}

std::string RenderSystem::clipboardText() {
    std::string text;
    // No window, no system clipboard: the text kept in the InputEventSource base serves instead.
    if (!target_->clipboardText(text))
        return InputEventSource::clipboardText();
    return text;
}

void RenderSystem::setClipboardText(const std::string& text) {
    if (!target_->setClipboardText(text))
        InputEventSource::setClipboardText(text);
}

void RenderSystem::setTextInputActive(bool active) {
    target_->setTextInputActive(active);
}

double RenderSystem::refreshInterval() const {
    return target_->refreshInterval();
}

bool RenderSystem::waitForEvents(double seconds, bool untilEvent) {
    WindowEvents events;
    bool came = target_->waitForEvent(seconds, queue_, events, untilEvent);
    // Set even for events that put nothing in queue_, such as an exposure; pollInputEvents resets
    // it.
    if (came)
        eventsPending_ = true;
    takeWindowEvents(events);
    return came;
}

// The cached pointers are valid only for the live set they were found in, so callers go through
// here before using the lists. It is const because the caches are mutable.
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
    // Disabled cameras stay in the cached list, so enabled() is tested on every call.
    for (Camera* c : listedCameras_)
        if (c->enabled())
            cameras.push_back(c);
    // Lower depth comes first; cameras of equal depth keep the order they were found in, which
    // keeps the result the same from frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* x) { return a->depth() < x->depth(); });
    return cameras;
}

void RenderSystem::render(Engine& engine) {
    renderFrame(engine, true);
}

void RenderSystem::renderFrame(Engine& engine, bool show) {
    pumpEvents(&engine);
    // The engine asks for a picture whenever any transform is set; what was drawn is compared instead.
    (void)engine.takeRedrawRequest();
    std::vector<Camera*> cameras = liveCameras(engine);
    // Every transform set, renderer change and change of the live set moves this on.
    const std::uint64_t sceneStamp = engine.redrawRequests() * 0x9E3779B97F4A7C15ull ^
                                     Renderer::latestStamp() * 0xC2B2AE3D27D4EB4Full ^ engine.liveSetStamp() ^
                                     std::uint64_t(listedRenderers_.size()) << 48;
    // The first gate: with the same stamp, cameras and screen size, the renderers are not even
    // looked at. A forced redraw skips this test.
    if (!forceRedraw_ && damage_.unchangedSince(sceneStamp, cameras, screenWidth(), screenHeight())) {
        drewLastFrame_ = false;
        stats_.framesSkipped++;
        return;
    }
    // The second gate compares what was drawn before with what would be drawn now. keepsPixels()
    // tells the tracker whether the last frame's pixels are still there to be redrawn in parts.
    Damage damage = damage_.track(listedRenderers_, cameras, screenWidth(), screenHeight(), forceRedraw_,
                                  target_->keepsPixels());
    // Noted even if nothing visible changed, so the next frame with the same stamp stops at the
    // first gate.
    damage_.noteSceneStamp(sceneStamp);
    // Unchanged, or changed where nothing shows (an empty text, a thing off screen).
    if (!damage.changed || damage.regions.empty()) {
        drewLastFrame_ = false;
        stats_.framesSkipped++;
        return;
    }
    drawFrame(engine, cameras, damage);
    // Cleared only after drawing: a forced redraw that ended with no regions stays pending.
    forceRedraw_ = false;
    drewLastFrame_ = true;
    if (engine.activeSceneName() != settledScene_) {
        // The new scene has started and drawn itself: what only the old one showed can go.
        settledScene_ = engine.activeSceneName();
        // Must follow drawFrame: the new scene's pictures count as drawn only once it has drawn.
        target_->releaseUndrawn();
        releaseFontLookup(); // its fonts are found: a new script on screen loads it again
        std::size_t freed = Resources::releaseUnused();
        if (freed > 0)
            log::info("render: " + std::to_string(freed / 1024) +
                      " KiB of pictures let go after the scene change");
    }
    // saveScreenshot passes false and presents by itself after reading the pixels.
    if (show) {
        target_->present(damage.regions, damage.full);
        // One line a scene: launch and scene-change timings are read from it.
        if (engine.activeSceneName() != shownScene_) {
            shownScene_ = engine.activeSceneName();
            log::info("render: first frame of '" + shownScene_ + "' shown");
        }
    }
}

void RenderSystem::drawFrame(Engine& engine, const std::vector<Camera*>& cameras, const Damage& damage) {
    auto started = std::chrono::steady_clock::now();
    target_->beginFrame();
    relist(engine);
    // SceneDraw gathers the cameras, the freshly checked renderer list and the damage for
    // drawScene, which returns the number stored as renderersDrawn.
    SceneDraw what{cameras, listedRenderers_, damage.regions, damage.full, options_.clearColor};
    int drawn = drawScene(engine, target_->painter(), target_->device(), damage_, what);
    target_->endFrame();
    stats_.framesDrawn++;
    stats_.renderersDrawn = drawn;
    stats_.regions = damage.full ? 0 : int(damage.regions.size());
    // Taken after endFrame, so the counts cover the finished frame; beginFrame starts the next
    // one.
    stats_.device = target_->device().stats();
    stats_.lastDrawSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void RenderSystem::drawNow(Engine& engine) {
    forceRedraw_ = true;
    render(engine);
}

std::optional<Picture> RenderSystem::readPixels() {
    return target_->readPixels();
}

bool RenderSystem::saveScreenshot(Engine& engine, const std::string& path) {
    if (!target_->drawsPixels())
        return false;
    // Without this an unchanged scene would be skipped and there would be no fresh frame to read.
    forceRedraw_ = true;
    renderFrame(engine, false); // a full frame, drawn but not shown yet
    // Read before presenting: after a present the back buffer of accelerated renderers is undefined.
    std::optional<Picture> pixels = readPixels();
    // The frame is already drawn, so it is shown whole even when reading it failed; the result is
    // checked afterwards.
    target_->present({}, true);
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
