#pragma once
// Runs the real game executable with an input script, in folders of its own, and collects what it printed.
#include <map>
#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
    std::string folder; // the run's home: screenshots and the XDG folders live here
    bool printed(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// The folder a run of that name uses (its home).
std::string gameFolder(const std::string& name);
// `script` is written to a file and passed with --script; `args` come after it; `env` holds extra
// NAME=value environment entries (settings as ZEMBRO_<KEY>). `keepFolder`: run again in the folder of an
// earlier run of that name (its settings, preferences and the embedded back-end's data), not a fresh one.
GameRun runGame(const std::string& name, const std::string& script, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}, bool keepFolder = false);
bool haveDisplay();
// Skips the calling test where there is no display to open a window on.
#define SKIP_WITHOUT_DISPLAY()                                                                               \
    do {                                                                                                     \
        if (!haveDisplay())                                                                                  \
            GTEST_SKIP() << "needs a display (the test command runs under Xvfb)";                            \
    } while (false)

// The text after "report: " of every report line the game wrote, in order.
std::vector<std::string> reportLines(const GameRun& run);
// The value of `key=` in one report line, or empty. Quoted values keep their quotes.
std::string reportField(const std::string& line, const std::string& key);
// The value of `key=` in the n-th "report:" line the game wrote (0-based), or empty. Quoted values keep
// their quotes.
std::string reported(const GameRun& run, int n, const std::string& key);
// The same without the quotes.
std::string reportValue(const GameRun& run, int n, const std::string& key);
// How many "report:" lines the run printed.
int reportCount(const GameRun& run);

// What the embedded local server of a run keeps, read from its database without writing to it (the
// server may be running): its accounts, and the user data and statistics of each of them together.
struct ServerRecord {
    int players = 0;
    std::map<std::string, std::string> data;     // user data by key
    std::map<std::string, long long> statistics; // by name
    std::string error;                           // why the database could not be read
};
ServerRecord serverRecord(const std::string& runFolder);
// The "Coins" the server keeps (-1 when it keeps none).
long long serverCoins(const ServerRecord& record);
