#pragma once
// Diagnostics: info and error lines to stderr and to the log file in the user's state folder.
#include <functional>
#include <string>
#include <string_view>

namespace zb::log {

enum class Level { Info, Error };

void info(std::string_view line);
void error(std::string_view line);

// Log file path; empty keeps only stderr. Set once at start-up by the app.
void setFile(const std::string& path);
// Silences stderr (tests keep their output readable); sinks and the file still receive lines.
void setQuiet(bool quiet);

// Observers of every line (tests use them to check what was logged). Returns an id for removeSink.
int addSink(std::function<void(Level, std::string_view)> sink);
void removeSink(int id);

} // namespace zb::log
