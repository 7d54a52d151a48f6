#include "app/game_app.h"

#include "app/art/art_paths.h"
#include "app/art/art_resources.h"
#include "app/card_sounds.h"
#include "app/heap_trimmer.h"
#include "app/input_script.h"
#include "app/physics_pointer_hits.h"
#include "app/quit_signal.h"
#include "app/scene_list.h"
#include "audio/clips/sound_clips.h"
#include "audio/sound_controller.h"
#include "audio/sound_object.h"
#include "game/game_manager.h"
#include "game/match_saves.h"
#include "online/fab_manager.h"
#include "online/online_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/core/single_instance.h"
#include "platform/input/input_system.h"
#include "platform/net/web_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/realtime_runner.h"
#include "platform/render/render_system.h"
#include "platform/render/resources.h"

#include <cstdio>
#include <cstdlib>
#include <future>

namespace zb::app {
namespace {

RenderOptions renderOptions(const AppOptions& o) {
    RenderOptions r;
    r.backend = o.headless    ? RenderBackend::Headless
                : o.offscreen ? RenderBackend::Offscreen
                              : RenderBackend::Window;
    r.width = o.width;
    r.height = o.height;
    r.software = o.software;
    r.driver = renderDriverNamed(Settings::shared().get("renderer", "auto"));
    r.clearColor = Color::rgba8(12, 18, 28);
    return r;
}

// The folders a game keeps something in; false (and one message) when any of them cannot be written.
bool homeIsWritable() {
    std::vector<std::string> unwritable;
    for (const std::string& dir :
         {paths::configDir(), paths::dataDir(), paths::stateDir(), paths::cacheDir()})
        if (!paths::canWrite(dir))
            unwritable.push_back(dir);
    if (unwritable.empty())
        return true;
    std::string list;
    for (auto& d : unwritable)
        list += (list.empty() ? "" : ", ") + d;
    log::error(
        "Cannot write to " + list +
        " (read-only or full disk): this session's progress, settings and picture cache will not be kept, "
        "and the log goes to the terminal only");
    return false;
}

std::string firstScene(const AppOptions& o) {
    if (o.gallery)
        return kGalleryScene;
    if (o.cardsDemo)
        return kCardsDemoScene;
    if (!o.firstScene.empty())
        return o.firstScene;
    return configuredStartScene();
}

} // namespace

int runGame(const AppOptions& options) {
    const bool writable = homeIsWritable();
    if (writable)
        log::setFile(paths::stateDir() + "/zembro.log");
    log::info("Zembro starting");
    // One copy per data folder: a second one would start a second local server on the same database.
    SingleInstance single;
    if (single.acquire(paths::dataDir()) == SingleInstance::Outcome::AlreadyRunning) {
        std::fprintf(stderr, "zembro: the game is already running%s\n",
                     single.notifiedRunningCopy() ? "; its window was brought to the front" : "");
        return 0;
    }
    // The sound effects are made while the window opens and the pictures are registered.
    std::future<void> soundEffects = SoundClips::prepareEffects();
    if (options.seed)
        random::seed(*options.seed);
    Settings::shared().set("test_mode", options.testMode ? "1" : "0");
    if (!options.scriptPath.empty())
        Settings::shared().setDefault("first_start_help", "0"); // replayed input never reads the help

    // The back-end first: the embedded server takes a moment to start, the window meanwhile opens.
    online::OnlineBackend backend;
    if (options.embeddedBackend) {
        std::string why;
        if (!backend.begin(why))
            log::error("The local back-end did not start (" + why + "); playing offline");
    }
    GameManager::SetCoinUpdates(&FabManager::processCoinUpdates());
    MatchSaves::SaveLevel = [](float level) { FabManager::SaveLevel(level); };
    MatchSaves::SaveHighscore = [](int score) { FabManager::SaveHighscore(score); };

    Engine engine;
    // The art and the scenes first: the first scene's pictures are decoded on workers while the window
    // opens and the sounds are made.
    art::ArtOptions artOptions;
    artOptions.diskCache = writable;
    art::registerArt(artOptions);
    registerScenes(engine);
    std::string scene = firstScene(options);
    engine.prepareScene(scene);
    WebSystem web;
    RenderSystem render(renderOptions(options));
    InputSystem input(&render);
    PhysicsWorld physics;
    PhysicsPointerHits worldHits(physics);
    input.addHitTester(worldHits, 0);
    // Window events first, then the input they produce, then physics.
    engine.addSystem(render);
    engine.addSystem(input);
    engine.addSystem(physics);
    engine.addSystem(web);
    engine.addSystem(single);
    single.onRaiseRequest([&render] { render.raiseWindow(); });

    AudioSystem audio(engine);
    // The sound component outlives every scene; the card sounds reach it through a bridge beside it.
    // Without a sound device nothing can be heard: the long background loops are not made at all.
    SoundController& sound =
        createSoundObject(engine, audio.audible() ? SoundClips::shared() : SoundClips::sharedWithoutLoops());
    sound.object().addComponent<CardSoundsBridge>();

    if (PictureHandle icon = Resources::load(art::kAppIconPath))
        render.setWindowIcon(*icon);

    if (!engine.loadScene(scene)) {
        log::error("No scene named '" + scene + "'");
        return 1;
    }

    if (!options.scriptPath.empty()) {
        std::string text;
        if (!paths::readFile(options.scriptPath, text)) {
            log::error("Cannot read the input script " + options.scriptPath);
            return 1;
        }
        std::vector<std::string> errors;
        auto commands = parseInputScript(text, errors);
        for (auto& e : errors)
            log::error("input script: " + e);
        auto& runner = engine.createObject("InputScript");
        engine.dontDestroyOnLoad(runner);
        runner.addComponent<InputScript>(
            std::move(commands), input,
            [&](const std::string& path) { return render.saveScreenshot(engine, path); },
            [&] { render.requestWindowClose(engine); });
    }

    auto& trimmer = engine.createObject("HeapTrimmer");
    engine.dontDestroyOnLoad(trimmer);
    trimmer.addComponent<HeapTrimmer>();
    if (render.backend() != RenderBackend::Window) {
        QuitOnSignal::install();
        trimmer.addComponent<QuitOnSignal>();
    }

    RealtimeRunner runner(engine, &render);
    if (options.runSeconds > 0)
        runner.runFor(options.runSeconds);
    else
        runner.run();
    if (!options.screenshotPath.empty()) {
        bool ok = render.saveScreenshot(engine, options.screenshotPath);
        log::info(std::string(ok ? "Screenshot written: " : "Screenshot failed: ") + options.screenshotPath);
    }
    log::info("Zembro ends after " + std::to_string(runner.frames()) + " frames");
    GameManager::SetCoinUpdates(nullptr);
    MatchSaves::SaveLevel = {};
    MatchSaves::SaveHighscore = {};
    engine.shutdown();
    backend.end();
    return 0;
}

} // namespace zb::app
