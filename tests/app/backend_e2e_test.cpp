// The real binary starts its embedded back-end with its data in the user's data folder and stops it at the
// end.
#include "tests/app/game_process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {
// A zembro-server process whose command line mentions `text`.
bool serverMentioning(const std::string& text) {
    for (auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (!(comm >> name) || name != "zembro-server")
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        if (args.find(text) != std::string::npos)
            return true;
    }
    return false;
}
} // namespace

TEST(BackendEndToEnd, TheGameStartsTheLocalServerAndStopsItWhenItEnds) {
    GameRun run =
        runGame("backend", "wait 1.5\nquit\n", {"--scene", "3.Solo", "--headless", "--run-for", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.printed("Local back-end on http://127.0.0.1:")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(run.folder + "/data/zembro")) << "the server keeps its data there";
    EXPECT_FALSE(serverMentioning(run.folder + "/data")) << "the server was left running";
}
