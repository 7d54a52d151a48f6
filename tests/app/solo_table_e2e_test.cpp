// The real binary on the solo table: injected mouse input turns the cue, pulls the power bar and shoots;
// the shot is judged. What happened is read from the game's own report lines, not from pixels.
#include "tests/app/game_process.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(SoloTableEndToEnd, TheMouseTurnsTheCuePullsTheBarAndTheShotIsJudged) {
    SKIP_WITHOUT_DISPLAY();
    // Table points in world units: cue ball at (-2.71, -1.6), rack apex at (2.2, -1.6); the power bar runs
    // from y 0.8 down to -3.8 at x -7.45.
    GameRun run =
        runGame("solo",
                "ready 60\n"
                "report\n"
                "screenshot solo-before.png\n"
                "dragw -3.5 -3.4 -1.0 -3.4 0.8\n"
                "frames 10\n"
                "report\n"
                "downw 2.2 -1.6\n"
                "wait 0.2\n"
                "upw 2.2 -1.6\n"
                "wait 1.3\n"
                "key Left\n"
                "key Right\n"
                "dragw -7.45 0.6 -7.45 -3.9 0.8\n"
                "wait 0.5\n"
                "screenshot solo-rolling.png\n"
                "wait 12\n"
                "report\n"
                "screenshot solo-after.png\n"
                "quit\n",
                {"--scene", "3.Solo", "--no-backend", "--software", "--seed", "7", "--run-for", "60"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(reported(run, 0, "strikes"), "0") << run.output;
    EXPECT_NE(reported(run, 0, "cueAngle"), reported(run, 1, "cueAngle")) << "the drag turns the cue\n"
                                                                          << run.output;
    EXPECT_EQ(reported(run, 2, "strikes"), "1") << run.output;
    EXPECT_EQ(reported(run, 2, "judged"), "1") << run.output;
    EXPECT_EQ(reported(run, 2, "ballsStriked"), "1") << run.output;
    for (auto* shot : {"solo-before.png", "solo-rolling.png", "solo-after.png"})
        EXPECT_TRUE(std::filesystem::exists(run.folder + "/" + shot)) << shot;
}
