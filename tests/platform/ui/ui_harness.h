#pragma once
// A headless engine with input and one interface canvas (1280x720, scale 1), driven frame by frame.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"

#include <string>
#include <vector>

namespace zb::test {

struct UiHarness {
    InputSystem input; // outlives the engine: canvases unregister from it when they go
    Engine engine;
    Object* canvas = nullptr;
    std::vector<std::string> errors;
    int sink = 0;

    UiHarness() {
        engine.addSystem(input);
        canvas = &ui::canvas(engine);
        sink = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        log::setQuiet(true);
        step();
    }
    ~UiHarness() {
        log::removeSink(sink);
        log::setQuiet(false);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.frame(1.0f / 60);
    }
    // Press and release, then enough frames for the click to be delivered.
    void click(Vec2 screen) {
        input.injectMouseMove(screen);
        input.injectClick(screen);
        step(3);
    }
    static void place(Object& o, Vec2 center, Vec2 size) {
        RectTransform::of(o).place({0, 0}, {0.5f, 0.5f}, center, size);
    }
};

} // namespace zb::test
