/*
 * Starts the real game through a shell and reads back what it left behind. runGame lays out a
 * folder, writes the script there, builds one quoted command line and gathers the merged output
 * until the game ends. The report helpers then work on that text alone, each built on the one
 * before: lines, a field of a line, the field without quotes. serverRecord goes another way, to
 * the database under the same folder, so it can be called while the game still runs.
 */
#include "tests/app/game_process.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Inside single quotes the shell treats no character specially except the quote itself, so that
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The process id keeps test programs running side by side apart. Within one process the same name
// gives the same folder, which is what keepFolder relies on.
std::string gameFolder(const std::string& name) {
    return (fs::temp_directory_path() / ("zembro-e2e-" + name + "-" + std::to_string(::getpid()))).string();
}

GameRun runGame(const std::string& name, const std::string& script, const std::vector<std::string>& args,
                const std::vector<std::string>& env, bool keepFolder) {
    GameRun run;
    fs::path home = gameFolder(name);
    if (!keepFolder)
        fs::remove_all(home);
    fs::create_directories(home);
    run.folder = home.string();
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(home / "script.txt") << script;
    std::string cmd = "cd " + quote(home.string()) +
                      " && env XDG_CONFIG_HOME=" + quote((home / "config").string()) +
                      " XDG_DATA_HOME=" + quote((home / "data").string()) +
                      " XDG_STATE_HOME=" + quote((home / "state").string()) +
                      " XDG_CACHE_HOME=" + quote((home / "cache").string()) + " SDL_AUDIODRIVER=dummy ";
    // These follow the XDG settings, so an entry with the same name replaces the one set above.
    for (auto& e : env)
        cmd += quote(e) + " ";
    cmd += quote(ZEMBRO_BINARY) + std::string(" --script ") + quote((home / "script.txt").string());
    for (auto& a : args)
        cmd += " " + quote(a);
    cmd += " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    // The caller then sees exitCode still at -1 and no output.
    if (!p)
        return run;
    std::array<char, 4096> buf;
    std::size_t n;
    // Reads until the game closes its end, so a full pipe cannot stall it before pclose waits for
    // it.
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        run.output.append(buf.data(), n);
    int status = ::pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> reportLines(const GameRun& run) {
    std::vector<std::string> lines;
    std::regex line("report: ([^\\n]*)");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line);
         it != std::sregex_iterator(); ++it)
        lines.push_back((*it)[1]);
    return lines;
}

std::string reportField(const std::string& line, const std::string& key) {
    std::smatch m;
    // The key must start the line or follow a space, so "hand" does not match inside "myhand=".
    // The quoted form is tried first, which keeps spaces: hand="3 5" gives "3 5" with its quotes.
    if (std::regex_search(line, m, std::regex("(^| )" + key + "=(\"[^\"]*\"|[^ ]*)")))
        return m[2];
    return {};
}

std::string reported(const GameRun& run, int n, const std::string& key) {
    auto lines = reportLines(run);
    if (n < 0 || n >= int(lines.size()))
        return {};
    return reportField(lines[std::size_t(n)], key);
}

std::string reportValue(const GameRun& run, int n, const std::string& key) {
    std::string v = reported(run, n, key);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

int reportCount(const GameRun& run) {
    return int(reportLines(run).size());
}

ServerRecord serverRecord(const std::string& runFolder) {
    ServerRecord r;
    std::string path = runFolder + "/data/zembro/backend.db";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        r.error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        // SQLite usually hands out a handle even when opening fails, so it is closed here too;
        // closing null does nothing.
        sqlite3_close(db);
        return r;
    }
    // The running server may hold a lock, so a query retries for up to two seconds before it
    // fails.
    sqlite3_busy_timeout(db, 2000);
    auto text = [](sqlite3_stmt* st, int i) {
        auto* t = sqlite3_column_text(st, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    auto each = [&](const char* sql, auto row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            // A failed query adds its message and the remaining ones still run, so a record can be
            // partly filled while error is set.
            r.error += std::string(sql) + ": " + sqlite3_errmsg(db) + "\n";
            return;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
    };
    each("SELECT COUNT(*) FROM accounts", [&](sqlite3_stmt* st) { r.players = sqlite3_column_int(st, 0); });
    each("SELECT key, value FROM user_data", [&](sqlite3_stmt* st) { r.data[text(st, 0)] = text(st, 1); });
    each("SELECT name, value FROM statistics",
         [&](sqlite3_stmt* st) { r.statistics[text(st, 0)] = sqlite3_column_int64(st, 1); });
    sqlite3_close(db);
    return r;
}

long long serverCoins(const ServerRecord& record) {
    auto it = record.data.find("Coins");
    return it == record.data.end() ? -1 : std::atoll(it->second.c_str());
}
