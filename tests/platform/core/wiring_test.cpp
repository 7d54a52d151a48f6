/*
 * Checks the report made when a required pointer is null. In this build the macro ends the process
 * with a message, while wiring::report, called directly, logs an error and goes on. A log sink
 * gathers the lines, and is removed before its captured vector goes away.
 */
#include "platform/core/log.h"
#include "platform/core/wiring.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zb;

TEST(WiringDeathTest, AMissingPieceStopsATestBuildAndSaysWhatAndWhere) {
    int* dealer = nullptr;
    // The statement runs in a child process, and the pattern is matched against what that child
    // writes to stderr.
    EXPECT_DEATH((void)ZB_WIRED(dealer, "the table's card dealer"),
                 "wiring error: the table's card dealer is missing \\(dealer\\) at .*wiring_test.cpp");
}

TEST(Wiring, APresentPieceIsTrueAndSaysNothing) {
    int dealer = 1;
    std::vector<std::string> lines;
    int sink = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(ZB_WIRED(&dealer, "the table's card dealer"));
    log::removeSink(sink);
    EXPECT_TRUE(lines.empty());
}

// What a player's build does instead of stopping: one line per place, however often it is reached.
TEST(Wiring, APlayersBuildLogsEachPlaceOnce) {
    std::vector<std::string> lines;
    int sink = log::addSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Error)
            lines.emplace_back(line);
    });
    // Six calls come from two places that differ only in line number, 10 and 20, so two lines are
    // expected.
    for (int i = 0; i < 3; ++i) {
        wiring::report("the sound master", "SoundMaster::Instance", "audio/a.cpp", 10);
        wiring::report("the sound master", "SoundMaster::Instance", "audio/a.cpp", 20);
    }
    log::removeSink(sink);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("the sound master is missing (SoundMaster::Instance) at audio/a.cpp:10"),
              std::string::npos)
        << lines[0];
}
