/*
 * Finds the user's folders and reads and writes whole files in them. Failures come back as false
 * from the file functions, while the folder functions return a path in any case.
 */
#include "platform/core/paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zb::paths {
namespace {
std::string baseDir(const char* xdgVar, const char* fallback) {
    std::filesystem::path base;
    // A relative value is ignored, as the XDG rules demand, and the home folder is used instead.
    if (const char* v = std::getenv(xdgVar); v && *v == '/')
        base = v;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / fallback;
    else
        base = std::filesystem::temp_directory_path() / fallback;
    auto dir = base / "zembro";
    // An error here is dropped on purpose of the signature: the path is returned even if the
    // folder could not be made, and the later open fails.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}
} // namespace

std::string configDir() {
    return baseDir("XDG_CONFIG_HOME", ".config");
}
std::string dataDir() {
    return baseDir("XDG_DATA_HOME", ".local/share");
}
std::string stateDir() {
    return baseDir("XDG_STATE_HOME", ".local/state");
}
std::string cacheDir() {
    return baseDir("XDG_CACHE_HOME", ".cache");
}

bool writeFileAtomically(const std::string& path, const std::string& contents) {
    // Placed beside the target because a rename can replace a file in one step only within one
    // filesystem.
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    // The call stands before "&& ok" so it runs even after an earlier failure; otherwise the file
    // could stay open.
    ok = std::fflush(f) == 0 && ok;
    // Data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool canWrite(const std::string& dir) {
    std::string probe = dir + "/.write-probe-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f)
        return false;
    // A full disk often takes the open but refuses the data, so write something and flush it out.
    char block[4096] = {};
    bool ok = std::fwrite(block, 1, sizeof block, f) == sizeof block;
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::remove(probe.c_str());
    return ok;
}

// contents is left untouched when the file can't be opened; an empty file succeeds with an empty
// string.
bool readFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    contents = s.str();
    return true;
}

} // namespace zb::paths
