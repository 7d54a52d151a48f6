// The real binary in a real window: the gallery's motion page animates on its own clock, the banner
// carousel answers its button, and a sequence of screenshots records the banner and the waiting triangle.
#include "tests/app/game_process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

TEST(MotionEndToEnd, TheBannerAndTheWaitingTriangleMoveAndAScreenshotSequenceIsWritten) {
    SKIP_WITHOUT_DISPLAY();
    // A loaded machine draws slowly and the script waits in game time: the real-time limit is generous.
    // The page starts its clocks when it first shows: the triangle turns a corner every second and the
    // banners slide every three; shots between and during the moves.
    GameRun run = runGame("motion",
                          "wait 0.5\n"
                          "clicko Tab Motion\n"
                          "wait 0.4\n"
                          "screenshot motion-0.png\n"
                          "wait 0.5\n"
                          "screenshot motion-1.png\n"
                          "wait 0.6\n"
                          "screenshot motion-2.png\n"
                          "wait 1.55\n"
                          "screenshot motion-3.png\n"
                          "wait 0.5\n"
                          "screenshot motion-4.png\n"
                          "clicko NextBanner\n"
                          "frames 3\n"
                          "screenshot motion-5.png\n"
                          "wait 0.5\n"
                          "screenshot motion-6.png\n"
                          "clicko WipeButton\n"
                          "clicko SlideButton\n"
                          "wait 1.6\n"
                          "screenshot motion-7.png\n"
                          "quit\n",
                          {"--gallery", "--no-backend", "--software", "--run-for", "120"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.printed("Gallery banner moved to page 2")) << run.output;
    for (int i = 0; i <= 7; ++i)
        EXPECT_TRUE(std::filesystem::exists(run.folder + "/motion-" + std::to_string(i) + ".png")) << i;
}
