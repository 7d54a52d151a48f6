// The real binary in a real window: injected clicks reach a button's handler and a screenshot is written.
#include "tests/app/game_process.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(GalleryEndToEnd, AnInjectedClickReachesTheButtonAndAScreenshotIsWritten) {
    SKIP_WITHOUT_DISPLAY();
    // The gallery's Button is clicked only after the Widgets tab has been opened, with a short
    // wait on either side for the game to catch up. The screenshot names are relative, and runGame
    // starts the game inside its run folder, so both pictures land there.
    GameRun run = runGame("gallery",
                          "wait 1.0\n"
                          "screenshot gallery-cards.png\n"
                          "clicko Tab Widgets\n"
                          "wait 0.3\n"
                          "clicko Button\n"
                          "clicko Button\n"
                          "wait 0.3\n"
                          "screenshot gallery-widgets.png\n"
                          "quit\n",
                          {"--gallery", "--no-backend", "--software", "--run-for", "30"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The 2 needs both clicks handled, one after the other.
    EXPECT_TRUE(run.printed("Gallery button clicked 2 times")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(run.folder + "/gallery-cards.png")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(run.folder + "/gallery-widgets.png")) << run.output;
}
