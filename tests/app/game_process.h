#pragma once
// Runs the real game executable with an input script, in folders of its own, and collects what it printed.
#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
    std::string folder; // the run's home: screenshots and the XDG folders live here
    bool printed(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// `script` is written to a file and passed with --script; `args` come after it; `env` holds extra
// NAME=value environment entries (settings as ZEMBRO_<KEY>). `keepFolder`: run again in the folder of an
// earlier run of that name (its settings, preferences and the embedded back-end's data), not a fresh one.
GameRun runGame(const std::string& name, const std::string& script, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}, bool keepFolder = false);
// The value of `key=` in the n-th "report:" line of the run (0-based), without quotes; empty when absent.
std::string reportValue(const GameRun& run, int n, const std::string& key);
// How many "report:" lines the run printed.
int reportCount(const GameRun& run);
bool haveDisplay();
// The value of `key=` in the n-th "report:" line the game wrote (0-based), or empty. Quoted values keep
// their quotes.
std::string reported(const GameRun& run, int n, const std::string& key);
