// The real binary on the two-player table: the player shoots with injected mouse input, then the computer
// opponent turns the cue, pulls on the power display and shoots by itself. What happened is read from the
// game's own report lines; the screenshots show the opponent aiming.
#include "tests/app/game_process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {
std::vector<std::map<std::string, std::string>> reports(const GameRun& run) {
    std::vector<std::map<std::string, std::string>> out;
    std::regex pair("([A-Za-z]+)=(\"[^\"]*\"|[^ ]*)");
    for (const std::string& text : reportLines(run)) {
        std::map<std::string, std::string> values;
        for (auto p = std::sregex_iterator(text.begin(), text.end(), pair); p != std::sregex_iterator(); ++p)
            values[(*p)[1]] = (*p)[2];
        out.push_back(std::move(values));
    }
    return out;
}
} // namespace

TEST(OnlineTableEndToEnd, ThePlayerShootsThenTheOpponentTurnsPullsAndShootsByItself) {
    SKIP_WITHOUT_DISPLAY();
    // The power bar runs from y 0.8 down to -3.8 at x -7.45; a short pull is a soft break.
    std::string script = "ready 60\n" // however slow the machine deals
                         "wait 0.3\n"
                         "report\n"
                         "screenshot online-player.png\n"
                         "dragw -7.45 0.6 -7.45 -1.4 0.6\n"
                         "wait 0.5\n"
                         "report\n";
    // The opponent's turn: a report and a screenshot every 0.7 s while it waits, aims, pulls and shoots.
    for (int i = 0; i < 30; ++i)
        script += "wait 0.7\nreport\nscreenshot online-opponent-" + std::to_string(i) + ".png\n";
    script += "quit\n";
    GameRun run =
        runGame("online", script,
                {"--scene", "4.Online", "--no-backend", "--software", "--seed", "5", "--run-for", "80"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto r = reports(run);
    ASSERT_GE(r.size(), 32u) << run.output;
    EXPECT_EQ(r[0]["local"], "1") << "the player breaks";
    EXPECT_EQ(r[0]["strikes"], "0");
    EXPECT_EQ(r[1]["strikes"], "1") << "the injected pull struck\n" << run.output;
    // Then the opponent: its turn comes, it pulls (the power display moves) and it strikes on its own.
    bool opponentTurn = false, pulled = false, struck = false;
    std::string turnedFrom, turnedTo;
    for (std::size_t i = 2; i < r.size(); ++i) {
        if (r[i]["local"] == "0") {
            opponentTurn = true;
            if (turnedFrom.empty())
                turnedFrom = r[i]["cueAngle"];
            if (r[i]["aiDrag"] == "1") {
                pulled = true;
                turnedTo = r[i]["cueAngle"];
            }
        }
        if (r[i]["botShots"] == "1" && std::stoi(r[i]["strikes"]) >= 2)
            struck = true;
    }
    EXPECT_TRUE(opponentTurn) << run.output;
    EXPECT_TRUE(pulled) << "the opponent's pull was seen\n" << run.output;
    EXPECT_TRUE(struck) << "the opponent struck by itself\n" << run.output;
    EXPECT_NE(turnedFrom, turnedTo) << "the cue turned toward the opponent's aim";
    EXPECT_TRUE(std::filesystem::exists(run.folder + "/online-opponent-0.png"));
}
