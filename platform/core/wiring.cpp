/*
 * Turns a failed wiring check into one line of text, then either writes it out and aborts or logs
 * it once per source place.
 */
#include "platform/core/wiring.h"

#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace zb::wiring {
namespace {
std::string describe(std::string_view what, const char* condition, const char* file, int line) {
    return "wiring error: " + std::string(what) + " is missing (" + condition + ") at " + file + ":" +
           std::to_string(line);
}
} // namespace

void stop(std::string_view what, const char* condition, const char* file, int line) {
    std::string text = describe(what, condition, file, line);
    log::error(text);
    std::fprintf(stderr, "%s\n", text.c_str()); // also when the log is quiet or goes to a file
    std::fflush(stderr);
    std::abort();
}

void report(std::string_view what, const char* condition, const char* file, int line) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> reported;
    std::lock_guard lock(mutex);
    // The key is file and line alone, so a later failure there with another text is dropped; the
    // lock makes the look-up and insert one step across threads.
    if (reported.emplace(file, line).second)
        log::error(describe(what, condition, file, line));
}

} // namespace zb::wiring
