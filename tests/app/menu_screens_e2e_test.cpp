// Every menu screen and pop-up of the real game under Xvfb, reached with injected input only, each
// written as a screenshot: the sign-in screens with their messages, the lobby and its pop-ups, the
// opponent matching, and the main menu with its dialogs. What each step did is read from the game's
// own lines.
#include "tests/app/game_process.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Each test plays one long script in a single game process, so every step starts from the screen,
// typed fields and account the steps before it left behind. Checks come only after the run has
// ended: first the exit code, then the printed lines, then the pictures through this helper. It
// looks for files in the run's own folder and does not judge what they show. A name listed here
// has to match the script's screenshot command letter for letter.
void expectShots(const GameRun& run, std::initializer_list<const char*> shots) {
    // EXPECT rather than ASSERT lets the loop go on after a missing picture, so one run names
    // every step that left none.
    for (const char* shot : shots)
        EXPECT_TRUE(std::filesystem::exists(run.folder + "/" + shot)) << shot;
}

// The failed sign-in comes first because it needs a name that was never registered, nobody01; the
// account made next, screens01, then carries the lobby, rename and matching steps. SignIn and
// Create are each clicked twice: once to reach the form and once, after the fields are filled, to
// send it.
TEST(MenuScreens, TheAccountFlowTheLobbyItsPopUpsAndTheMatching) {
    // GTEST_SKIP returns from the function it stands in, so the check has to be in the test body
    // itself, before the game is started.
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (the test command runs under Xvfb)";
    // The adjacent literals join into one string, so each command needs its own newline or it
    // would run into the next. For the rename, screens01 has nine characters and seven Backspaces
    // leave the two of "sc"; a longer account name would need more of them. The waits add up to
    // 29.5 seconds, well under the 150 of --run-for, which leaves room for the scene step that
    // waits on loading.
    GameRun run = runGame("menu-screens-lobby",
                          "wait 4\n"
                          "screenshot 01-welcome.png\n"
                          "clicko SignIn\n"
                          "wait 0.5\n"
                          "clicko Username\n"
                          "type nobody01\n"
                          "clicko Password\n"
                          "type Secret123\n"
                          "clicko SignIn\n" // no such player: the screen says so
                          "wait 6\n"
                          "screenshot 02-sign-in-error.png\n"
                          "clicko Back\n"
                          "wait 0.5\n"
                          "clicko Create\n"
                          "wait 0.5\n"
                          "clicko Username\n"
                          "type screens01\n"
                          "clicko Email\n"
                          "type screens01@example.com\n"
                          "clicko Password\n"
                          "type Secret123\n"
                          "screenshot 03-create-account.png\n"
                          "clicko Create\n"
                          "scene 2.Menu1\n"
                          "wait 4\n"
                          "screenshot 04-lobby.png\n"
                          "clicko FullBoard\n"
                          "wait 1\n"
                          "screenshot 05-leaderboard.png\n"
                          "key Escape\n"
                          "wait 0.5\n"
                          "clicko Avatar\n"
                          "wait 1\n"
                          "screenshot 06-account.png\n"
                          "clicko Edit\n"
                          "clicko EditInput\n"
                          "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
                          "key Backspace\nkey Backspace\n" // "sc" is too short a name
                          "clicko Save\n"
                          "wait 2\n"
                          "screenshot 07-rename-error.png\n"
                          "key Escape\n"
                          "wait 0.5\n"
                          "key Escape\n"
                          "wait 0.5\n"
                          "key Escape\n"
                          "wait 0.5\n"
                          "screenshot 08-exit.png\n"
                          "key Escape\n"
                          "wait 0.5\n"
                          "clicko OnlineSuperPlay\n"
                          "wait 1.5\n"
                          "screenshot 09-matching.png\n"
                          "wait 3\n"
                          "screenshot 10-opponent-drawn.png\n"
                          "wait 3\n"
                          "screenshot 11-match-found.png\n"
                          "quit\n",
                          {"--software", "--seed", "5", "--run-for", "150"}, {"ZEMBRO_START_FLOW=account"});
    // A fatal check: if the game ended badly, the missing lines and pictures below would only be
    // consequences, so the test stops here with the whole output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.printed("Unsuccessful Account Login")) << run.output;
    // The name at the end ties this line to the account typed in the script; the earlier attempt
    // used nobody01 and cannot satisfy it.
    EXPECT_TRUE(run.printed("Successful Account Creation: screens01")) << run.output;
    EXPECT_TRUE(run.printed("Display name could not be set to username")) << "the rename was refused";
    EXPECT_TRUE(run.printed("seconds left!")) << "the opponent was drawn";
    // Looked for separately because a program can print a runtime error, as the undefined
    // behaviour sanitizer does by default, and still go on to exit with 0.
    EXPECT_FALSE(run.printed("runtime error")) << run.output;
    expectShots(run, {"01-welcome.png", "02-sign-in-error.png", "03-create-account.png", "04-lobby.png",
                      "05-leaderboard.png", "06-account.png", "07-rename-error.png", "08-exit.png",
                      "09-matching.png", "10-opponent-drawn.png", "11-match-found.png"});
}

// Registration has to come before the log-in that succeeds, since the account does not exist until
// then. The empty log-in and the unequal passwords are tried on the way, so both messages are
// pictured without a second account.
TEST(MenuScreens, TheEmailFlowItsMessagesAndTheMainMenuDialogs) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (the test command runs under Xvfb)";
    // After the refused registration only the last character of ConfirmPassword is replaced:
    // Secret124 loses its 4 and gains a 3. The other fields are not typed again, so the form must
    // keep them. The chest's wait is set to 10000 ms; between reaching the menu and the loot box
    // picture the script waits 5.5 seconds over the dialogs and then 10 more, 15.5 in all. Steps
    // added before that picture should keep this balance in mind.
    GameRun run = runGame("menu-screens-menu",
                          "wait 8\n" // the connectivity check, then the log-in box
                          "screenshot 01-log-in.png\n"
                          "clicko LoginButton\n" // nothing typed: a red message
                          "wait 0.5\n"
                          "screenshot 02-log-in-error.png\n"
                          "clicko ForgetYourPassword\n"
                          "wait 0.5\n"
                          "clicko ResetEmail\n"
                          "type screens02@example.com\n"
                          "clicko Send\n"
                          "wait 2\n"
                          "screenshot 03-reset.png\n"
                          "clicko Back\n"
                          "wait 0.5\n"
                          "clicko RegisterNewAccount\n"
                          "wait 0.5\n"
                          "clicko Nickname\n"
                          "type Screens02\n"
                          "clicko RegisterEmail\n"
                          "type screens02@example.com\n"
                          "clicko RegisterPassword\n"
                          "type Secret123\n"
                          "clicko ConfirmPassword\n"
                          "type Secret124\n" // not the same: a red message
                          "clicko RegisterButton\n"
                          "wait 0.5\n"
                          "screenshot 04-register-error.png\n"
                          "clicko ConfirmPassword\n"
                          "key Backspace\n"
                          "type 3\n"
                          "clicko RegisterButton\n"
                          "wait 5\n" // back at the log-in box, the e-mail filled in
                          "screenshot 05-registered.png\n"
                          "clicko LoginPassword\n"
                          "type Secret123\n"
                          "clicko LoginButton\n"
                          "scene 2.Menu\n"
                          "wait 2\n"
                          "screenshot 06-menu.png\n"
                          "clicko BuyCashTime\n"
                          "wait 0.5\n"
                          "screenshot 07-cash-time.png\n"
                          "clicko Pay\n" // a new player has no cash
                          "wait 0.5\n"
                          "screenshot 08-not-enough-cash.png\n"
                          "clicko OK\n"
                          "wait 0.5\n"
                          "clicko Settings\n"
                          "wait 0.5\n"
                          "screenshot 09-sound.png\n"
                          "clicko Close\n"
                          "wait 0.5\n"
                          "clicko ViewLeaderboard\n"
                          "wait 1\n"
                          "screenshot 10-leaderboard.png\n"
                          "key Escape\n"
                          "wait 10\n" // the chest's wait ends: its loot box opens by itself
                          "screenshot 11-loot-box.png\n"
                          "clicko Collect\n"
                          "wait 2\n"
                          "screenshot 12-collected.png\n"
                          "key Escape\n"
                          "wait 0.5\n"
                          "screenshot 13-exit.png\n"
                          "clicko Stay\n"
                          "quit\n",
                          {"--software", "--seed", "5", "--run-for", "150"},
                          {"ZEMBRO_START_FLOW=email", "ZEMBRO_REWARDS_CHEST_WAIT_MS=10000"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The earlier click on LoginButton had nothing typed, so this line has to come from the second
    // one, after registration.
    EXPECT_TRUE(run.printed("Login Success")) << run.output;
    // The space after 100 matters: without it a line showing 1000 or 100000 coins would match as
    // well.
    EXPECT_TRUE(run.printed("Menu shows coins 100 ")) << run.output;
    // The text must stay spelled as the game prints it, because it is matched against the output
    // and not against a shared constant.
    EXPECT_TRUE(run.printed("Coins updated successfull")) << "the chest's 1000 coins were kept";
    EXPECT_FALSE(run.printed("runtime error")) << run.output;
    // One name for each of the script's thirteen screenshot commands; a new picture has to be
    // added in both places.
    expectShots(run,
                {"01-log-in.png", "02-log-in-error.png", "03-reset.png", "04-register-error.png",
                 "05-registered.png", "06-menu.png", "07-cash-time.png", "08-not-enough-cash.png",
                 "09-sound.png", "10-leaderboard.png", "11-loot-box.png", "12-collected.png", "13-exit.png"});
}

} // namespace
