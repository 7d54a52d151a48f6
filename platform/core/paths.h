#pragma once
// The user's folders (XDG base directories), each with a "zembro" subfolder created on demand.
#include <string>

namespace zb::paths {

std::string configDir(); // $XDG_CONFIG_HOME/zembro or ~/.config/zembro
std::string dataDir();   // $XDG_DATA_HOME/zembro or ~/.local/share/zembro
std::string stateDir();  // $XDG_STATE_HOME/zembro or ~/.local/state/zembro
std::string cacheDir();  // $XDG_CACHE_HOME/zembro or ~/.cache/zembro

// Writes `contents` to `path` through a temporary file and a rename, so a crash never leaves half a file.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const std::string& contents);
[[nodiscard]] bool readFile(const std::string& path, std::string& contents);
// True when a file can be made and written in `dir` now (false on a read-only or full disk).
[[nodiscard]] bool canWrite(const std::string& dir);

} // namespace zb::paths
