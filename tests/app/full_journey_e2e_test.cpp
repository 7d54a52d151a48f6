// The whole product in one launch, end to end: the real binary under Xvfb with a fresh home and only
// injected input, from the start-up sign-in through a won solo match, a match against the computer
// opponent and its finish screen back to the menu. The test hands the game one step at a time and, between
// steps, reads the balance the local server keeps in its own database (read-only), not only what the game
// shows. The screenshots of every screen land in the run's folder.
#include "tests/app/game_process.h"
#include "tests/app/staged_shots.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The game driven step by step: each step is a script the game waits for once the last one is done.
class SteppedGame {
public:
    SteppedGame(const std::string& name, std::vector<std::string> args, std::vector<std::string> env)
        : folder_(gameFolder(name)) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        log_ = folder_ + "/state/zembro/zembro.log";
        game_ = std::async(std::launch::async, [name, args, env, this] {
            return runGame(name, "next " + stepFile(1) + "\n", args, env, true);
        });
    }
    ~SteppedGame() {
        if (game_.valid()) {
            write(stepFile(next_), "quit\n");
            game_.wait();
        }
    }

    // Runs `script` and waits until the game has run it (at most `seconds`); returns the "report:" lines
    // it wrote, in order. A step that does not end in time is reported as a failure.
    std::vector<std::string> step(const std::string& script, double seconds) {
        int n = next_++;
        std::string mark = "script: step " + std::to_string(n) + " done";
        write(stepFile(n),
              script + "\nlog step " + std::to_string(n) + " done\nnext " + stepFile(n + 1) + "\n");
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        std::string text;
        while (std::chrono::steady_clock::now() < until) {
            text = logText();
            if (text.find(mark) != std::string::npos)
                break;
            if (game_.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready)
                break;
        }
        std::size_t end = text.find(mark);
        EXPECT_NE(end, std::string::npos) << "step " << n << " did not end in time:\n" << script;
        std::size_t begin = text.rfind("script: step " + std::to_string(n - 1) + " done", end);
        begin = begin == std::string::npos ? 0 : begin;
        std::vector<std::string> reports;
        std::istringstream lines(
            text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        for (std::string line; std::getline(lines, line);)
            if (auto at = line.find("report: "); at != std::string::npos)
                reports.push_back(line.substr(at + 8));
        return reports;
    }
    // The last step: `script` is expected to end the game.
    GameRun finish(const std::string& script, double seconds) {
        int n = next_++;
        // Should the game still run after `script`, the step after it quits it.
        write(stepFile(n), script + "\nnext " + stepFile(n + 1) + "\n");
        if (game_.wait_for(std::chrono::milliseconds(int(seconds * 1000))) != std::future_status::ready) {
            ADD_FAILURE() << "the game did not end after its last step";
            write(stepFile(next_++), "quit\n");
        }
        return game_.get();
    }
    const std::string& folder() const { return folder_; }
    std::string logText() const {
        std::ifstream in(log_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string stepFile(int n) const { return folder_ + "/step-" + std::to_string(n) + ".txt"; }
    // Written whole under another name first: the game never reads half a step.
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path + ".part") << text;
        fs::rename(path + ".part", path);
    }
    std::string folder_, log_;
    std::future<GameRun> game_;
    int next_ = 1;
};

// The value of `key=` in the last report line of a step, without quotes.
std::string lastField(const std::vector<std::string>& reports, const std::string& key) {
    std::string v = reports.empty() ? std::string() : reportField(reports.back(), key);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

// The balance the server keeps for its one player.
long long coinsOnServer(const std::string& folder) {
    ServerRecord r = serverRecord(folder);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.players, 1) << "one player on a fresh server";
    return serverCoins(r);
}

// A label's number without its separators ("1,000,000" → 1000000); -1 when it holds none.
long long shownNumber(const std::string& label) {
    std::string digits;
    for (char ch : label)
        if (ch >= '0' && ch <= '9')
            digits += ch;
    return digits.empty() ? -1 : std::stoll(digits);
}

} // namespace

TEST(FullJourney, SignInWinASoloTableMatchTheComputerAndComeBackWithTheServerKeepingEveryBalance) {
    SKIP_WITHOUT_DISPLAY();
    // The default start-up (the device identity) and a solo hand of one card, so a match ends in two shots.
    SteppedGame game("full-journey", {"--software", "--test-mode", "--seed", "9", "--run-for", "600"},
                     {"ZEMBRO_TEST_SOLO_HAND=1"});
    const std::string& home = game.folder();

    // Launch and sign-in: the main menu with the starting balance, which the server holds too.
    auto r = game.step(
        "frames 2\nscreenshot 00-sign-in.png\nscene 2.Menu\nwait 3.5\nreport\nscreenshot 01-menu.png", 90);
    ASSERT_FALSE(r.empty()) << game.logText();
    EXPECT_EQ(lastField(r, "scene"), "2.Menu");
    long long coins = coinsOnServer(home);
    EXPECT_EQ(coins, 1000000);
    EXPECT_EQ(shownNumber(lastField(r, "menuCoins")), coins);

    // The solo table, entered with its fee of 1000.
    r = game.step("clicko SoloSuperPlay\nready 90\nreport\nscreenshot 02-solo.png", 120);
    ASSERT_EQ(lastField(r, "scene"), "3.Solo") << game.logText();
    EXPECT_EQ(coinsOnServer(home), coins - 1000) << "the fee is kept on the server";
    coins -= 1000;

    // Played to its end: the hand's one ball, then a joker ball while the joker card lies face up.
    std::string hand = lastField(r, "hand");
    auto balls = ballsOf(lastField(r, "balls"));
    ASSERT_FALSE(hand.empty()) << r.back();
    int rank = std::stoi(hand);
    ASSERT_TRUE(balls.count(0) && balls.count(rank) && balls.count(14)) << r.back();
    TablePoint cue = balls[0], pocket{-5.563f, 1.253f};
    float dx = pocket.x - cue.x, dy = pocket.y - cue.y, len = std::hypot(dx, dy);
    auto along = [&](float d) { return TablePoint{cue.x + dx / len * d, cue.y + dy / len * d}; };
    // After each shot: until the next one is awaited or the match is decided, however slow the machine.
    r = game.step(stagedShot(balls[rank], along(0.62f), -0.55f) +
                      "wait 1\nmyturn 60\nreport\nscreenshot 03-potted.png",
                  90);
    EXPECT_EQ(lastField(r, "hand"), "") << "the hand's ball went down";
    r = game.step(stagedShot(balls[14], along(1.55f), -0.55f) +
                      "wait 1\nmyturn 60\nreport\nscreenshot 04-win.png\nwait 2\nscreenshot 05-prize.png",
                  90);
    EXPECT_EQ(lastField(r, "decided"), "1") << game.logText();
    EXPECT_EQ(lastField(r, "outcome"), "WIN") << game.logText();
    long long prize = std::atoll(lastField(r, "owed").c_str());
    EXPECT_GT(prize, 0) << "a won prize waits to be paid at the menu";

    // Back on the menu the table was entered from, which shows the prize the server has paid.
    r = game.step("scene 2.Menu\nwait 3.5\nreport\nscreenshot 06-menu-prize.png", 60);
    ASSERT_EQ(lastField(r, "scene"), "2.Menu") << game.logText();
    // A loaded machine answers slowly: until the server has confirmed the payment.
    for (int i = 0; i < 30 && lastField(r, "owed") != "0"; ++i)
        r = game.step("wait 1\nreport", 30);
    EXPECT_EQ(coinsOnServer(home), coins + prize);
    coins += prize;
    EXPECT_EQ(shownNumber(lastField(r, "menuCoins")), coins);
    EXPECT_EQ(lastField(r, "owed"), "0") << "paid once";

    // Matching: the opponent drawn, the fee of 1000 charged, the two-player table.
    r = game.step("clicko OnlineSuperPlay\nwait 3\nscreenshot 07-matching.png\nwait 5\n"
                  "screenshot 08-found.png\nscene 4.Online\nmyturn 90\nreport\nscreenshot 09-online.png",
                  150);
    ASSERT_EQ(lastField(r, "scene"), "4.Online") << game.logText();
    EXPECT_EQ(coinsOnServer(home), coins - 1000);
    coins -= 1000;

    // The match to its end: the player's turns are soft taps of the power bar (fouls; the fourth red card
    // loses unless the computer has emptied its hand first).
    for (int turn = 0; turn < 16 && lastField(r, "decided") != "1"; ++turn)
        r = game.step("dragw -7.45 0.6 -7.45 0.35 0.4\nwait 2\nmyturn 90\nreport\nscreenshot vs-turn-" +
                          std::to_string(turn) + ".png",
                      150);
    ASSERT_EQ(lastField(r, "decided"), "1") << game.logText();

    // The finish screen pays a win, raises the level and posts the highscore.
    r = game.step("scene 5.Finish\nwait 3\nreport\nscreenshot 10-finish.png", 90);
    ASSERT_EQ(lastField(r, "scene"), "5.Finish") << game.logText();
    std::string result = lastField(r, "outcome");
    ASSERT_TRUE(result == "WIN" || result == "LOSE") << r.back();
    ServerRecord record = serverRecord(home);
    EXPECT_EQ(record.error, "");
    long long won = result == "WIN" ? 2000 : 0;
    EXPECT_EQ(std::stoll(record.data["Coins"]), coins + won) << result;
    coins += won;
    EXPECT_EQ(record.statistics["Highscore"], 100);
    // Each match raises the level: 0.84 for a win, 0.35 for a loss (the solo match was won).
    EXPECT_NEAR(std::stod(record.data["Level"]), 0.84 + (result == "WIN" ? 0.84 : 0.35), 1e-3);

    // And back to the menu, which shows what the server keeps.
    r = game.step("clicko MenuButton\nscene 2.Menu\nwait 3.5\nreport\nscreenshot 11-menu.png", 60);
    ASSERT_EQ(lastField(r, "scene"), "2.Menu") << game.logText();
    EXPECT_EQ(coinsOnServer(home), coins);
    EXPECT_EQ(shownNumber(lastField(r, "menuCoins")), coins);

    // Escape offers the exit, and its confirmation ends the game.
    GameRun run = game.finish("key Escape\nwait 1\nscreenshot 12-exit.png\nclicko Leave", 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.printed("runtime error")) << run.output;
    EXPECT_FALSE(run.printed("did not come in time")) << run.output;
    for (const char* shot : {"00-sign-in.png", "01-menu.png", "02-solo.png", "06-menu-prize.png",
                             "07-matching.png", "10-finish.png", "11-menu.png", "12-exit.png"})
        EXPECT_TRUE(fs::exists(home + "/" + shot)) << shot;
}
