// Escape and the window's close button on every kind of screen, through the real binary under Xvfb with
// injected input: each screen's Escape either opens its way out (an exit question, the in-match menu),
// closes what is open over it, cancels what it waits for, or leads back; the close button ends the game
// from a start-up error, a menu and a table. One launch walks many screens.
#include "tests/app/game_process.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kWindow = {"--software", "--seed", "3"};

std::vector<std::string> withRunFor(double seconds) {
    auto a = kWindow;
    a.push_back("--run-for");
    a.push_back(std::to_string(seconds));
    return a;
}

struct Expect {
    const char* what; // the screen and the key's effect
    const char* key;  // a report field
    const char* value;
};

// Runs `script`, whose n-th "report" belongs to the n-th row, and checks each row.
void checkRows(const GameRun& run, const std::vector<Expect>& rows) {
    ASSERT_EQ(reportCount(run), int(rows.size())) << run.output;
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(reportValue(run, int(i), rows[i].key), rows[i].value)
            << rows[i].what << "\n(report " << i << ")";
}

} // namespace

TEST(BackKeyEndToEnd, TheMainMenuItsStoreTheSearchAndTheSoloTableThenTheCloseButton) {
    SKIP_WITHOUT_DISPLAY();
    const std::string esc = "key Escape\nwait 0.8\nreport\n";
    std::string script =
        "scene 2.Menu\nwait 3\n" + esc + "screenshot keys-menu-exit.png\n" + esc +
        "clicko CoinsStore\nwait 1\n" + esc + esc + "clicko Back\nwait 1\n" +
        "clicko OnlineSuperPlay\nwait 1.5\nreport\n" + esc + "wait 1\n" +
        "clicko SoloSuperPlay\nready 90\nreport\n" + esc + "screenshot keys-solo-menu.png\nwait 0.5\n" +
        "key Escape\nwait 1.5\nreport\nclicko MenuButton\nwait 1.5\nclicko ExitButton\nwait 1\n" +
        "report\nscreenshot keys-solo-exit.png\n" + esc + "close\nwait 5\nlog still running\n";
    GameRun run = runGame("keys-menu", script, withRunFor(150), {"ZEMBRO_START_FLOW=device"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    checkRows(run, {
                       {"the main menu: Escape asks whether to leave", "menuDialog", "Exit_Dialog"},
                       {"pressed again it closes the question", "menuDialog", ""},
                       {"the store: Escape asks whether to leave", "menuDialog", "Exit_Dialog"},
                       {"and closes it again", "menuDialog", ""},
                       {"the opponent search is on", "matching", "1"},
                       {"Escape cancels the search", "matching", "0"},
                       {"the solo table, entered after the cancelled search", "scene", "3.Solo"},
                       {"Escape opens the in-match menu", "tableMenu", "1"},
                       {"and closes it (once faded out)", "tableMenu", "0"},
                       {"the exit question over the table", "dialog",
                        "Leave this table? The entry fee is not returned."},
                       {"Escape closes the question, the table stays", "dialog", ""},
                   });
    EXPECT_EQ(reportValue(run, 5, "coins"), "1000000") << "a cancelled search charges nothing";
    EXPECT_TRUE(run.printed("Zembro ends")) << run.output;
    EXPECT_FALSE(run.printed("still running")) << "the close button ended the game";
}

TEST(BackKeyEndToEnd, TheSignInScreensAndTheLobbyThenTheCloseButton) {
    SKIP_WITHOUT_DISPLAY();
    const std::string esc = "key Escape\nwait 0.8\nreport\n";
    std::string script =
        "wait 4\n" + esc + "screenshot keys-account-leave.png\n" + esc + "clicko Create\nwait 0.5\n" + esc +
        "clicko Create\nwait 0.5\nclicko Username\ntype keys01\nclicko Email\n"
        "type keys01@example.com\nclicko Password\ntype Secret123\nclicko Create\n"
        "scene 2.Menu1\nwait 4\n" +
        esc + "screenshot keys-lobby-exit.png\n" + esc + "clicko OnlineSuperPlay\nwait 1.5\nreport\n" + esc +
        "close\nwait 5\nlog still running\n";
    GameRun run = runGame("keys-account", script, withRunFor(120), {"ZEMBRO_START_FLOW=account"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    checkRows(
        run,
        {
            {"the sign-in choices: Escape asks whether to leave", "dialog", "You can sign in next time."},
            {"pressed again it closes the question", "dialog", ""},
            {"the new-account screen: Escape goes back to the choices", "scene", "1.AccountStart"},
            {"the lobby: Escape asks whether to leave", "dialog", "Your coins and cues are saved."},
            {"and closes it again", "dialog", ""},
            {"the opponent search is on", "matching", "1"},
            {"Escape cancels it", "matching", "0"},
        });
    EXPECT_TRUE(run.printed("Successful Account Creation: keys01")) << run.output;
    EXPECT_FALSE(run.printed("still running")) << "the close button ended the game";
}

TEST(BackKeyEndToEnd, TheFinishScreenTheEmailSignInTheAccountNoticeAndAStartUpDialog) {
    SKIP_WITHOUT_DISPLAY();
    // The finish screen, opened directly: Escape leads to the menu.
    GameRun finish = runGame("keys-finish", "wait 2\nreport\nkey Escape\nwait 2\nreport\nquit\n",
                             {"--scene", "5.Finish", "--no-backend", "--software", "--run-for", "30"});
    ASSERT_EQ(finish.exitCode, 0) << finish.output;
    ASSERT_EQ(reportCount(finish), 2) << finish.output;
    EXPECT_EQ(reportValue(finish, 0, "scene"), "5.Finish");
    EXPECT_EQ(reportValue(finish, 1, "scene"), "2.Menu1") << finish.output;

    // The e-mail sign-in (once its boxes are up) and the notice of an account without data ask whether
    // to leave; pressed again, the question closes.
    struct Screen {
        const char* name;
        const char* waitForIt;
        std::vector<std::string> args, env;
    } screens[] = {
        {"keys-email", "wait 5\n", withRunFor(60), {"ZEMBRO_START_FLOW=email"}},
        {"keys-deleted",
         "wait 2\n",
         {"--scene", "AccountDeleted", "--no-backend", "--software", "--run-for", "30"},
         {}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        GameRun run = runGame(screen.name,
                              std::string(screen.waitForIt) + "key Escape\nwait 0.8\nreport\nscreenshot " +
                                  screen.name + ".png\nkey Escape\nwait 0.8\nreport\nquit\n",
                              screen.args, screen.env);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(reportCount(run), 2) << run.output;
        EXPECT_EQ(reportValue(run, 0, "dialog"), "You can sign in next time.") << run.output;
        EXPECT_EQ(reportValue(run, 1, "dialog"), "");
    }

    // A start-up that stops at its update dialog: the dialog's QUIT answers Escape, and the game ends.
    GameRun error = runGame("keys-startup", "dialog 60\nreport\nkey Escape\nwait 5\nlog still running\n",
                            withRunFor(90), {"ZEMBRO_START_FLOW=device", "ZEMBRO_BUILD_VERSION=1.9"});
    ASSERT_EQ(error.exitCode, 0) << error.output;
    EXPECT_EQ(reportValue(error, 0, "dialog"), "Please,Version Update.") << error.output;
    EXPECT_FALSE(error.printed("still running")) << error.output;

    // The close button on the same dialog ends the game too.
    GameRun closed = runGame("keys-startup-close", "dialog 60\nclose\nwait 5\nlog still running\n",
                             withRunFor(90), {"ZEMBRO_START_FLOW=device", "ZEMBRO_BUILD_VERSION=1.9"});
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_FALSE(closed.printed("still running")) << closed.output;
}
