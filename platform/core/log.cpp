/*
 * Sends each logged line, with a level prefix, to stderr and an optional file, then passes it
 * without the prefix to the registered sinks. One mutex guards the settings, the file handle and
 * the sink list, so threads may log while another changes them.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace zb::log {
namespace {
struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    int nextSink = 1;
    std::map<int, std::function<void(Level, std::string_view)>> sinks;
    ~State() {
        if (file)
            std::fclose(file);
    }
};
State& state() {
    static State s;
    return s;
}

void write(Level level, std::string_view line) {
    auto& s = state();
    std::map<int, std::function<void(Level, std::string_view)>> sinks;
    {
        std::lock_guard lock(s.mutex);
        const char* prefix = level == Level::Error ? "[error] " : "[info] ";
        if (!s.quiet)
            std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", prefix, int(line.size()), line.data());
            std::fflush(s.file);
        }
        // Sinks run from this copy after the lock is released: one that logs or removes itself
        // would otherwise deadlock on the mutex. A sink removed meanwhile can still get this line.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks)
        sink(level, line);
}
} // namespace

void info(std::string_view line) {
    write(Level::Info, line);
}
void error(std::string_view line) {
    write(Level::Error, line);
}

void setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file)
        std::fclose(s.file);
    // Appends to an existing file; a failed open leaves null, so file output is skipped.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

int addSink(std::function<void(Level, std::string_view)> sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

} // namespace zb::log
