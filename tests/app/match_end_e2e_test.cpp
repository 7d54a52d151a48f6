// The real binary through the end of solo matches, driven by injected input: a short match the tester's
// settings make possible (one card in the hand, a short clock) is won or lost on the table, and the
// end sequence runs through its drawing, coin flight and wipe into the lobby. A first run reads the
// deal (the seed makes it the same) so the second can stage its shots with the tester's ball drag.
// What happened is read from the game's own report lines; the screenshots are for looking at.
#include "tests/app/game_process.h"
#include "tests/app/staged_shots.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kArgs = {"--scene", "3.Solo", "--no-backend", "--software", "--test-mode",
                                        "--seed",  "9"};

std::vector<std::string> args(double seconds) {
    auto a = kArgs;
    a.push_back("--run-for");
    a.push_back(std::to_string(seconds));
    return a;
}

} // namespace

TEST(SoloMatchEndToEnd, AWinDrawsTheCongratulationFliesTheCoinsAndWipesIntoTheLobby) {
    SKIP_WITHOUT_DISPLAY();
    const std::vector<std::string> oneCard = {"ZEMBRO_TEST_SOLO_HAND=1"};
    GameRun deal = runGame("win-deal", "ready 40\nreport\nquit\n", args(40), oneCard);
    ASSERT_EQ(deal.exitCode, 0) << deal.output;
    std::string hand = reportValue(deal, 0, "hand");
    auto balls = ballsOf(reportValue(deal, 0, "balls"));
    ASSERT_FALSE(hand.empty()) << deal.output;
    int rank = std::stoi(hand);
    ASSERT_TRUE(balls.count(0) && balls.count(rank) && balls.count(14)) << reportValue(deal, 0, "balls");

    // Both shots go from the cue ball toward the top-left pocket; each ball is set down on that line a
    // little ahead of where the cue ball lies (it stops about where it meets the ball).
    TablePoint cue = balls[0], pocket{-5.563f, 1.253f};
    float dx = pocket.x - cue.x, dy = pocket.y - cue.y, len = std::hypot(dx, dy);
    auto along = [&](float d) { return TablePoint{cue.x + dx / len * d, cue.y + dy / len * d}; };
    std::string script = "ready 40\nreport\nscreenshot win-table.png\n" +
                         stagedShot(balls[rank], along(0.62f), -0.55f) + "wait 9\nreport\n" +
                         stagedShot(balls[14], along(1.55f), -0.55f) + "wait 6\n";
    // The end sequence: the joker card goes back, the drawing, the coins, the wipe.
    for (int i = 0; i < 14; ++i)
        script += "screenshot win-end-" + std::to_string(i) + ".png\nwait 0.7\n";
    // The menu comes once the end sequence is done, however slow the machine.
    script += "scene 2.Menu1\nwait 1\nreport\nscreenshot win-lobby.png\nquit\n";
    GameRun run = runGame("win", script, args(110), oneCard);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(reportCount(run), 3) << run.output;
    EXPECT_EQ(reportValue(run, 0, "hand"), hand) << "the same deal";
    EXPECT_EQ(reportValue(run, 1, "hand"), "") << "the first shot pots the hand's ball\n" << run.output;
    EXPECT_EQ(reportValue(run, 1, "fault"), "");
    EXPECT_EQ(reportValue(run, 2, "scene"), "2.Menu1") << run.output;
    EXPECT_TRUE(run.printed("match decided: WIN")) << run.output;
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(std::filesystem::exists(run.folder + "/win-end-" + std::to_string(i) + ".png"));
}

TEST(SoloMatchEndToEnd, ALossOnTheClockDrawsTheFailureAndWipesIntoTheLobby) {
    SKIP_WITHOUT_DISPLAY();
    // The break uses up the clock while the balls roll; at the next shot the time is up.
    std::string script = "ready 40\nreport\ndragw -7.45 0.6 -7.45 -3.9 0.8\nwait 10\n";
    for (int i = 0; i < 12; ++i)
        script += "screenshot loss-end-" + std::to_string(i) + ".png\nwait 0.9\n";
    script += "scene 2.Menu1\nwait 1\nreport\nscreenshot loss-lobby.png\nquit\n";
    GameRun run = runGame("loss", script, args(80), {"ZEMBRO_TEST_SOLO_SECONDS=2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(reportCount(run), 2) << run.output;
    EXPECT_TRUE(run.printed("match decided: LOSE")) << run.output;
    EXPECT_EQ(reportValue(run, 1, "scene"), "2.Menu1") << run.output;
}

TEST(TwoPlayerMatchEndToEnd, AMatchAgainstTheComputerEndsOnTheFinishScreenAndItsMenuButtonLeads) {
    SKIP_WITHOUT_DISPLAY();
    // The player's turns are soft taps of the power bar: mostly too weak to reach a cushion, a foul and a
    // red card; the fourth loses, unless the computer has emptied its hand first. Once the match is
    // decided the remaining turns pass at once.
    std::string script;
    for (int turn = 0; turn < 10; ++turn)
        script += "myturn 60\nreport\nscreenshot vs-turn-" + std::to_string(turn) +
                  ".png\ndragw -7.45 0.6 -7.45 0.35 0.4\nwait 2\n";
    for (int i = 0; i < 14; ++i)
        script += "screenshot vs-end-" + std::to_string(i) + ".png\nwait 0.8\n";
    script += "report\nclicko MenuButton\nwait 3\nreport\nquit\n";
    GameRun run =
        runGame("vs", script,
                {"--scene", "4.Online", "--no-backend", "--software", "--seed", "5", "--run-for", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int reports = reportCount(run);
    ASSERT_GE(reports, 2) << run.output;
    EXPECT_TRUE(run.printed("match decided: LOSE") || run.printed("match decided: WIN")) << run.output;
    EXPECT_EQ(reportValue(run, reports - 2, "scene"), "5.Finish") << run.output;
    EXPECT_EQ(reportValue(run, reports - 1, "scene"), "2.Menu1") << run.output;
}
