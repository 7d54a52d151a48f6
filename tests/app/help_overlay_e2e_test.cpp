// The help over the table: shown on a first visit, taken away by a click that does not also aim the cue,
// and brought back with F1.
#include "tests/app/game_process.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

TEST(HelpOverlayEndToEnd, FirstVisitShowsItAClickClosesItWithoutAimingAndF1BringsItBack) {
    SKIP_WITHOUT_DISPLAY();
    // The four reports bracket the inputs: before any input, after the click, after F1 and after
    // Space. The environment entry asks for the first-visit help.
    GameRun run =
        runGame("help",
                "ready 60\n"
                "report\n"
                "screenshot help-first-visit.png\n"
                "clickw 2.2 0.5\n"
                "frames 5\n"
                "report\n"
                "key F1\n"
                "frames 2\n"
                "report\n"
                "key Space\n"
                "frames 2\n"
                "report\n"
                "quit\n",
                {"--scene", "3.Solo", "--no-backend", "--software", "--seed", "3", "--run-for", "50"},
                {"ZEMBRO_FIRST_START_HELP=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto r = reportLines(run);
    // Stops the test here, since the checks below index four lines directly.
    ASSERT_EQ(r.size(), 4u) << run.output;
    EXPECT_EQ(reportField(r[0], "help"), "1") << "a first visit shows the help";
    EXPECT_EQ(reportField(r[1], "help"), "0") << "a click takes it away";
    // Both angles are compared as printed text, so a click that also turned the cue would show up
    // as a different value.
    EXPECT_EQ(reportField(r[0], "cueAngle"), reportField(r[1], "cueAngle"))
        << "the click was the help's, not the table's";
    EXPECT_EQ(reportField(r[2], "help"), "1") << "F1 shows it again";
    EXPECT_EQ(reportField(r[3], "help"), "0") << "any key takes it away";
}

// Starts the game by its own command instead of runGame, which would create a writable home and
// point the XDG folders at it. Since /dev/null is not a directory, creating a folder beneath it
// fails even for root, where removed write permissions would not.
TEST(UnwritableHomeEndToEnd, OneClearMessageAndTheGameStillPlays) {
    // Folders under a file can never be made: what a read-only or full home looks like to the game.
    std::string cmd =
        std::string("XDG_CONFIG_HOME=/dev/null/c XDG_DATA_HOME=/dev/null/d XDG_STATE_HOME=/dev/null/s "
                    "XDG_CACHE_HOME=/dev/null/x SDL_AUDIODRIVER=dummy ") +
        ZEMBRO_BINARY + " --scene 3.Solo --no-backend --headless --run-for 2 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Counts occurrences by searching again one character past each hit, so the checks below can
    // tell one message from a repeated one.
    auto count = [&](const std::string& text) {
        int k = 0;
        for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
            ++k;
        return k;
    };
    // Exactly one: none would leave the player uninformed, and more would mean a message for each
    // folder.
    EXPECT_EQ(count("Cannot write to "), 1) << out;
    EXPECT_NE(out.find("progress, settings and picture cache will not be kept"), std::string::npos) << out;
    EXPECT_EQ(count("art: cannot keep"), 0) << "no line per picture\n" << out;
    // At most one, so a run that never tries to save preferences passes as well.
    EXPECT_LE(count("Preferences could not be saved"), 1) << out;
    EXPECT_NE(out.find("Scene '3.Solo' loaded"), std::string::npos) << "and the table still plays\n" << out;
}
