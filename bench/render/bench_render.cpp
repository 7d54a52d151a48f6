// Timed runs of the renderer, printed as `name: value unit`:
//  - one whole frame of a busy table at 1280x720 in a window drawn the way `play` picks on this machine, and
//    the same with SDL's software renderer in a window (rolling balls,
//    and resting ones), the same offscreen without presenting, and the partial frames of play;
//  - the process's CPU use while the table sits idle for 2 seconds in the real-time loop;
//  - rasterising one line of text (what the text cache saves).
#include "busy_table.h"
#include "platform/core/log.h"
#include "platform/render/realtime_runner.h"
#include "platform/render/render_system.h"
#include "platform/render/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

using namespace zb;

namespace {

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void figure(const std::string& name, double value, const char* unit) {
    std::printf("%s: %.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Times {
    double median, p95, cpuMedian;
};

// `whole`: every frame drawn and shown in full; otherwise as the game runs (only what changed).
// `software`: SDL's software renderer; otherwise the renderer `play` picks on this machine.
Times frameTimes(RenderBackend backend, bool rolling, int frames, bool whole = true, bool software = true) {
    Engine engine;
    RenderSystem render{RenderOptions{.backend = backend, .software = software}};
    if (!software)
        std::fprintf(stderr, "the default path here draws with %s\n", render.rendererName().c_str());
    engine.addSystem(render);
    auto table = bench::buildBusyTable(engine);
    std::vector<double> t, cpu;
    for (int i = 0; i < frames + 20; ++i) {
        if (rolling)
            bench::rollBalls(table, i);
        double start = seconds(), startCpu = threadCpuSeconds();
        if (whole)
            render.drawNow(engine);
        else
            render.render(engine);
        double took = seconds() - start, tookCpu = threadCpuSeconds() - startCpu;
        if (i >= 20) { // warm: textures uploaded, text rasterised
            t.push_back(took);
            cpu.push_back(tookCpu);
        }
    }
    std::sort(t.begin(), t.end());
    std::sort(cpu.begin(), cpu.end());
    return {t[t.size() / 2] * 1000, t[t.size() * 95 / 100] * 1000, cpu[cpu.size() / 2] * 1000};
}

} // namespace

int main() {
    log::setQuiet(true);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    bool display = std::getenv("DISPLAY") != nullptr;
    if (display) {
        // What players get: the window's own choice, with nothing forced from outside.
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        Times chosen = frameTimes(RenderBackend::Window, true, 300, true, false);
        figure("render_busy_table_default_path_frame_median", chosen.median, "ms");
        figure("render_busy_table_default_path_frame_p95", chosen.p95, "ms");
        Times chosenPartial = frameTimes(RenderBackend::Window, true, 300, false, false);
        figure("render_rolling_balls_default_path_partial_frame_median", chosenPartial.median, "ms");
    }
    // The software renderer presented without OpenGL (SDL's default for it under X11 is five times slower).
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    if (display) {
        Times rolling = frameTimes(RenderBackend::Window, true, 300);
        figure("render_busy_table_frame_median", rolling.median, "ms");
        figure("render_busy_table_frame_p95", rolling.p95, "ms");
        // This thread's CPU time only: what the frame costs without other processes' share of the cores.
        figure("render_busy_table_frame_cpu_median", rolling.cpuMedian, "ms");
        Times resting = frameTimes(RenderBackend::Window, false, 300);
        figure("render_busy_table_resting_frame_median", resting.median, "ms");
        // As in play: 16 balls rolling over a still table redraw and show only their own squares.
        Times partial = frameTimes(RenderBackend::Window, true, 300, false);
        figure("render_rolling_balls_partial_frame_median", partial.median, "ms");
    } else {
        std::fprintf(stderr, "no DISPLAY: window figures skipped (run under xvfb-run)\n");
    }
    Times offscreen = frameTimes(RenderBackend::Offscreen, true, 300);
    figure("render_busy_table_offscreen_frame_median", offscreen.median, "ms");

    if (display) {
        Engine engine;
        RenderSystem render{RenderOptions{.backend = RenderBackend::Window, .software = true}};
        engine.addSystem(render);
        bench::buildBusyTable(engine);
        RealtimeRunner runner(engine, &render);
        runner.runFor(0.3); // first frames draw; then nothing changes
        std::uint64_t drawnBefore = render.stats().framesDrawn;
        double cpu0 = cpuSeconds(), wall0 = seconds();
        std::uint64_t frames = runner.runFor(2.0);
        double cpu = cpuSeconds() - cpu0, wall = seconds() - wall0;
        figure("render_idle_cpu", cpu / wall * 100, "%");
        figure("render_idle_frames_per_second", double(frames) / wall, "fps");
        figure("render_idle_frames_drawn", double(render.stats().framesDrawn - drawnBefore), "frames");
    }

    TextEngine& text = TextEngine::shared();
    const int n = 200;
    double start = seconds();
    for (int i = 0; i < n; ++i)
        text.rasterizeLine("Dragon cue " + std::to_string(100000 + i), 34, false);
    figure("render_text_line_rasterize", (seconds() - start) / n * 1e6, "us");
    return 0;
}
