// A page address reaches the page window as one argument, never through a shell, and only http and https
// addresses open at all.
#include "platform/core/settings.h"
#include "platform/webview/web_view.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace zb {
namespace {

namespace fs = std::filesystem;

struct FakeHelper : ::testing::Test {
    fs::path dir;
    fs::path args;
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files; the
        // removal below clears leftovers from a run that had the same id.
        dir = fs::temp_directory_path() / ("zembro-webview-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        args = dir / "args.txt";
        // Writes each argument on a line of its own, as the real helper would receive them.
        fs::path helper = dir / "fake-helper";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete and no longer open for writing when it is run.
        std::ofstream(helper) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << args.string()
                              << "'; done\n";
        fs::permissions(helper, fs::perms::owner_all);
        Settings::shared().set("webview.program", helper.string());
    }
    void TearDown() override {
        Settings::shared().set("webview.program", "");
        fs::remove_all(dir);
    }
    std::vector<std::string> received() {
        std::vector<std::string> out;
        // A missing file simply yields no lines.
        std::ifstream in(args);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
};

TEST_F(FakeHelper, TheAddressIsOneArgumentAndNoShellRunsIt) {
    auto view = WebView::create();
    ASSERT_TRUE(view->watchesClosing()) << "the helper window is used when it is found";
    std::string marker = (dir / "pwned").string();
    // Were a shell to see this text, it would create the marker file. ${IFS} stands for white
    // space in a shell, which keeps real spaces out, since an address containing one is refused.
    std::string url =
        "http://127.0.0.1:1/pay;$(touch${IFS}" + marker + ")`touch${IFS}" + marker + "`&x='1'|y";
    WebViewOptions options;
    options.x = 10;
    options.y = 20;
    options.closeOnPrefix = "http://127.0.0.1:1/return";
    std::string error;
    ASSERT_TRUE(view->open(url, options, error)) << error;
    // Waits up to 500 x 10 ms = 5 s for the script to end; its output is read afterwards, when it
    // is complete.
    for (int i = 0; i < 500 && view->isOpen(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(view->isOpen()) << "the window's process ended and was noticed";
    auto got = received();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), url);
    // By convention "--" ends the options, so what follows is taken as an address even if it
    // begins with a dash.
    EXPECT_EQ(got[got.size() - 2], "--");
    EXPECT_NE(std::find(got.begin(), got.end(), "10,20"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), options.closeOnPrefix), got.end());
    EXPECT_FALSE(fs::exists(marker)) << "nothing in the address was run";
}

TEST_F(FakeHelper, OnlyWebAddressesOpen) {
    auto view = WebView::create();
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "http://", "http://a b/",
                            "data:text/html,<b>x</b>", ""}) {
        std::string error;
        EXPECT_FALSE(view->open(url, {}, error)) << url;
        EXPECT_FALSE(view->isOpen());
    }
    // Gives a helper started by mistake time to write its arguments, which would otherwise be
    // missed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(received().empty()) << "the window was never started";
}

TEST(WebViewChoice, WithoutTheHelperPagesGoToTheDesktopBrowser) {
    Settings::shared().set("webview.program", "/nonexistent/zembro-webview");
    auto view = WebView::create();
    EXPECT_FALSE(view->watchesClosing());
    std::string error;
    // The rule on addresses holds for the desktop browser as well as for the helper.
    EXPECT_FALSE(view->open("javascript:alert(1)", {}, error));
    // This test has no fixture to reset the shared setting, so it does so itself for the tests
    // that follow.
    Settings::shared().set("webview.program", "");
}

} // namespace
} // namespace zb
