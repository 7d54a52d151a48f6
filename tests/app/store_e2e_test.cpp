// The real binary in the Store scene, driven by injected input: a coin pack through the local platform
// store, two cues bought and one used on the table (its aim stat lengthens the aim lines), a cash pack
// through the carrier page in the WebKitGTK window (clicked with xdotool), an avatar; then, in a second
// run on the same account, the chest and the free gift on the trusted clock. What happened is read from
// the game's report lines.
#include "tests/app/game_process.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool sh(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Settings of the runs, in the run's own settings file.
void writeSettings(const std::string& folder, const std::string& text) {
    std::filesystem::create_directories(folder + "/config/zembro");
    std::ofstream(folder + "/config/zembro/settings.ini") << text;
}

} // namespace

TEST(StoreEndToEnd, BuyPacksAndCuesPayOnTheCarrierPageUseTheCueAndCollectTheRewards) {
    SKIP_WITHOUT_DISPLAY();
    if (!haveTool("xdotool"))
        GTEST_SKIP() << "needs xdotool to press the payment page's buttons";
    const std::string name = "store";
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("zembro-e2e-" + name + "-" + std::to_string(::getpid())))
            .string();
    const std::string pages = folder + "-pages";
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(pages);
    std::filesystem::create_directories(pages);
    ::setenv("ZEMBRO_WEBVIEW_SNAPSHOTS", pages.c_str(), 1);
    // The first run has no time server: no reward wait may be stored without network time.
    writeSettings(folder, "webview.x = 320\nwebview.y = 140\ntime.server = 127.0.0.1:9\n");

    // The player on the carrier page: Pay, then "Back to the game" (window at 320,140; page laid out
    // 640x520).
    std::atomic<bool> paid{false};
    std::thread player([&] {
        if (!sh("timeout 120 xdotool search --sync --onlyvisible --name 'carrier billing' >/dev/null"))
            return;
        std::this_thread::sleep_for(std::chrono::seconds(3)); // the page loads
        paid = sh("xdotool mousemove 732 511 click 1");
        std::this_thread::sleep_for(std::chrono::seconds(3));
        sh("xdotool mousemove 640 475 click 1");
    });
    GameRun run = runGame(name,
                          "wait 6\n"
                          "report\n"
                          "screenshot store-coins.png\n"
                          "click 480 107\n" // the 5900 coin pack opens
                          "wait 1\n"
                          "move 480 300\n"
                          "wheel -2\n"
                          "wait 0.5\n"
                          "click 805 88\n" // its platform-store outlet, 3.99 $
                          "wait 1\n"
                          "screenshot store-platform-confirm.png\n"
                          "clicko OK\n"
                          "wait 3\n"
                          "report\n"
                          "clicko CueTab\n"
                          "wait 0.5\n"
                          "clicko TitleButtonDragon\n"
                          "wait 0.5\n"
                          "screenshot store-dragon.png\n"
                          "click 815 239\n" // BUY the second dragon cue (4000 coins)
                          "wait 3\n"
                          "click 815 239\n" // in the Own list it is second: Use
                          "wait 2\n"
                          "clicko TitleButtonStandard\n"
                          "wait 0.5\n"
                          "click 815 401\n" // BUY Lifeshot (3000 coins)
                          "wait 3\n"
                          "screenshot store-own.png\n"
                          "report\n"
                          "clicko CashTab\n"
                          "wait 0.5\n"
                          "click 480 473\n" // the 10 cash pack opens
                          "wait 1\n"
                          "screenshot store-cash.png\n"
                          "click 155 333\n" // carrier channel 35: the payment page
                          "wait 3\n"
                          "screenshot store-carrier-panel.png\n"
                          "wait 17\n"
                          "screenshot store-after-carrier.png\n"
                          "report\n"
                          "clicko AvatarButton\n"
                          "wait 1\n"
                          "click 428 316\n" // avatar 7
                          "wait 0.5\n"
                          "screenshot store-avatars.png\n"
                          "clicko Close\n"
                          "wait 1\n"
                          "report\n"
                          "clicko PlayButton\n"
                          "wait 16\n"
                          "report\n"
                          "screenshot store-table.png\n"
                          "quit\n",
                          {"--scene", "Store", "--software", "--seed", "5", "--run-for", "150"}, {}, true);
    player.join();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto r = reportLines(run);
    ASSERT_GE(r.size(), 6u) << run.output;
    EXPECT_EQ(reportField(r[0], "coins"), "1500") << "a new account";
    EXPECT_EQ(reportField(r[0], "cash"), "100");
    EXPECT_EQ(reportField(r[1], "coins"), "7400") << "the 5900 pack, confirmed in the local store";
    EXPECT_EQ(reportField(r[2], "coins"), "400") << "4000 and 3000 for the two cues";
    EXPECT_EQ(reportField(r[2], "cues"), "\"'1';'22';'2'\"");
    EXPECT_EQ(reportField(r[2], "cueInUse"), "22");
    EXPECT_EQ(reportField(r[2], "qAim"), "2");
    EXPECT_TRUE(paid) << "the payment page window did not come up";
    EXPECT_EQ(reportField(r[3], "cash"), "110") << "credited by the gateway, read back from the back-end";
    EXPECT_TRUE(run.printed("Purchase page closed")) << run.output;
    EXPECT_EQ(reportField(r[4], "avatar"), "7");
    EXPECT_EQ(reportField(r[5], "scene"), "\"4.Online\"");
    EXPECT_EQ(reportField(r[5], "cueAim"), "0.800000") << "aim stat 2 draws the aim lines 0.8 long";
    EXPECT_TRUE(std::filesystem::exists(pages + "/page-1.png")) << "the payment page as the window showed it";
    EXPECT_TRUE(std::filesystem::exists(pages + "/page-2.png")) << "the page after paying";
    {
        std::ifstream prefs(folder + "/config/zembro/prefs.json");
        std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored.find("freecoinopen"), std::string::npos) << "no wait is stored without network time";
        EXPECT_EQ(stored.find("LastCashTimeOpen"), std::string::npos);
    }

    // Second run, on the same account (400 coins), with the local time server and short waits.
    writeSettings(folder, "rewards.chest_wait_ms = 3000\nrewards.gift_wait_ms = 11000\n");
    GameRun rewards = runGame(name,
                              "wait 8\n"
                              "report\n"
                              "screenshot store-chest.png\n"
                              "clicko lootboxOK\n"
                              "wait 2\n"
                              "report\n"
                              "wait 6\n"
                              "report\n"
                              "screenshot store-gift.png\n"
                              "clicko freecoinsrewardOK\n"
                              "wait 0.9\n"
                              "screenshot store-coin-flight.png\n"
                              "wait 4\n"
                              "report\n"
                              "screenshot store-rewards-done.png\n"
                              "quit\n",
                              {"--scene", "Store", "--software", "--run-for", "60"}, {}, true);
    ASSERT_EQ(rewards.exitCode, 0) << rewards.output;
    auto w = reportLines(rewards);
    ASSERT_GE(w.size(), 4u) << rewards.output;
    EXPECT_EQ(reportField(w[0], "coins"), "400");
    EXPECT_NE(reportField(w[0], "dialog").find("collect 1000 coins"), std::string::npos)
        << "the loot box is open";
    EXPECT_EQ(reportField(w[1], "coins"), "1400") << "the chest's 1000 coins";
    EXPECT_NE(reportField(w[2], "dialog").find("1000 coins to keep you playing"), std::string::npos)
        << "the free gift opened";
    EXPECT_EQ(reportField(w[3], "coins"), "2400") << "the gift's 1000 coins";
    ::unsetenv("ZEMBRO_WEBVIEW_SNAPSHOTS");
}
