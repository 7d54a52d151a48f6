// The whole product end to end: the real binary under Xvfb with folders of its own and only injected
// input. The balances are read from the game's own lines, which the menus write from what the local
// server answers, and at the end from the server's own database.
#include "tests/app/game_process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace {

// Every "<what> shows coins N" line, in order.
std::vector<std::string> shownCoins(const GameRun& run, const std::string& what) {
    // Stays empty when nothing matches, so a caller comparing it with expected balances fails
    // instead of passing unnoticed.
    std::vector<std::string> out;
    // The prefix goes into the pattern unescaped, which suits plain words such as Lobby and Menu;
    // a prefix with regex characters would change the match. The group takes all the digits, so
    // 1500 is never cut to 1.
    std::regex line(what + " shows coins ([0-9]+)");
    // The iterator refers to both the searched text and the regex, so they must outlive the loop.
    // That is why the regex is a named local and the output is read through the caller's run.
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// One new account visits both tables and returns to the lobby after each, so the lobby is loaded
// three times and should show three balances.
TEST(MenusJourney, CreateAnAccountPlayATableMatchAnOpponentAndComeBack) {
    SKIP_WITHOUT_DISPLAY();
    // Each return to the lobby waits for the scene, then for LoadingCanvas to be gone, then one
    // more second, so that the next click meets the lobby and not the loading screen. There is no
    // quit command: the last step clicks OK in the exit dialog, and the game ends through its own
    // menu.
    GameRun run = runGame("journey",
                          "wait 4\n"
                          "screenshot 01-account.png\n"
                          "clicko Create\n"
                          "wait 0.5\n"
                          "clicko Username\n"
                          "type journey01\n"
                          "clicko Email\n"
                          "type journey01@example.com\n"
                          "clicko Password\n"
                          "type Secret123\n"
                          "screenshot 02-create.png\n"
                          "clicko Create\n"
                          "scene 2.Menu1\n"
                          "wait 0.5\n"
                          "gone LoadingCanvas\n"
                          "wait 1\n"
                          "screenshot 03-lobby.png\n"
                          "clicko SoloSuperPlay\n"
                          "ready 90\n"
                          "screenshot 04-solo.png\n"
                          "clicko MenuButton\n"
                          "wait 2\n"
                          "clicko ExitButton\n"
                          "wait 1\n"
                          "clicko OK\n"
                          "scene 2.Menu1\n"
                          "wait 0.5\n"
                          "gone LoadingCanvas\n"
                          "wait 1\n"
                          "clicko OnlineSuperPlay\n"
                          "wait 4\n"
                          "screenshot 05-matching.png\n"
                          "scene 4.Online\n"
                          "myturn 90\n"
                          "screenshot 06-online.png\n"
                          "clicko MenuButton\n"
                          "wait 2\n"
                          "clicko ExitButton\n"
                          "wait 1\n"
                          "clicko OK\n"
                          "scene 2.Menu1\n"
                          "wait 0.5\n"
                          "gone LoadingCanvas\n"
                          "wait 1\n"
                          "key Escape\n"
                          "wait 0.5\n"
                          "screenshot 07-exit.png\n"
                          "clicko OK\n",
                          {"--software", "--seed", "5", "--run-for", "300"}, {"ZEMBRO_START_FLOW=account"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.printed("Successful Account Creation: journey01")) << run.output;
    // The starting data, then the solo fee (100), then the two-player fee (1000), each kept by the server.
    EXPECT_EQ(shownCoins(run, "Lobby"), (std::vector<std::string>{"1500", "1400", "400"})) << run.output;
    // Read after runGame has returned, so the record holds the state left behind by the finished
    // game.
    ServerRecord server = serverRecord(run.folder);
    EXPECT_EQ(server.players, 1) << server.error;
    // Checks the last balance the lobby showed against the stored one: 1500 - 100 - 1000 = 400. A
    // menu that lowered only its own number would pass the check above and fail here.
    EXPECT_EQ(serverCoins(server), 400) << "the server kept both fees";
    // Left from the lobby, each table led back to the lobby.
    EXPECT_EQ(run.output.find("Scene '2.Menu' loaded"), std::string::npos) << run.output;
    // The scene lines show that the tables really opened; the balances alone would only show that
    // the fees were taken.
    EXPECT_TRUE(run.printed("Scene '3.Solo' loaded"));
    EXPECT_TRUE(run.printed("seconds left!")) << "the opponent was drawn";
    EXPECT_TRUE(run.printed("Scene '4.Online' loaded"));
    EXPECT_FALSE(run.printed("runtime error")) << run.output;
    // Four of the seven pictures are required, one each for the account screen, the lobby, the
    // matching and the exit dialog.
    for (auto* shot : {"01-account.png", "03-lobby.png", "05-matching.png", "07-exit.png"})
        EXPECT_TRUE(std::filesystem::exists(run.folder + "/" + shot)) << shot;
}

// Nothing is typed here: the device start is expected to reach the menu without a sign-in form.
TEST(MenusJourney, TheDeviceStartLeadsToTheMainMenuAndItsSoloTable) {
    SKIP_WITHOUT_DISPLAY();
    GameRun run = runGame("journey-device",
                          "scene 2.Menu\n"
                          "wait 2\n"
                          "screenshot 01-menu.png\n"
                          "clicko SoloSuperPlay\n"
                          "ready 90\n"
                          "screenshot 02-solo.png\n"
                          "quit\n",
                          {"--software", "--seed", "5", "--run-for", "150"}, {"ZEMBRO_START_FLOW=device"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Exactly one balance is expected, because the script quits at the solo table and never comes
    // back to the menu.
    EXPECT_EQ(shownCoins(run, "Menu"), (std::vector<std::string>{"1000000"})) << run.output;
    // The fee shows only in the stored record, as no later menu prints it: 1000000 - 1000 =
    // 999000.
    EXPECT_EQ(serverCoins(serverRecord(run.folder)), 999000) << "the server kept the fee";
    EXPECT_TRUE(run.printed("Coins updated successfull")) << run.output;
    EXPECT_TRUE(run.printed("Scene '3.Solo' loaded")) << run.output;
}

} // namespace
