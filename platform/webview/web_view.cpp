/*
 * Shows a page either in a helper process or through the desktop's opener, as WebView::create()
 * decides by whether findHelper() returns a path. WebKitWindow owns its child through pid_: open()
 * starts it, and isOpen() or close() collects its exit status and resets pid_ to -1. BrowserPage
 * has no process to follow and keeps just a flag.
 */
#include "platform/webview/web_view.h"

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/net/url_opener.h"
#include "platform/webview/web_address.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zb {

// args must hold at least the program's name. The pointers in argv borrow its strings, which
// outlive the call. posix_spawnp returns the error number itself, so the message uses rc and not
// errno.
pid_t spawnProgram(const std::vector<std::string>& args, std::string& error) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = std::string("cannot start ") + args[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

std::string WebView::findHelper() {
    std::string configured = Settings::shared().get("webview.program", "");
    // A configured program that cannot be executed gives an empty result; the places next to the
    // game are not tried instead.
    if (!configured.empty())
        return ::access(configured.c_str(), X_OK) == 0 ? configured : std::string();
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    auto dir = self.parent_path();
    for (const auto& candidate :
         {dir / "zembro-webview", dir / ".." / "platform" / "webview_helper" / "zembro-webview",
          dir / ".." / ".." / "platform" / "webview_helper" / "zembro-webview"})
        if (::access(candidate.c_str(), X_OK) == 0)
            return std::filesystem::weakly_canonical(candidate, ec).string();
    return {};
}

std::unique_ptr<WebView> WebView::create() {
    std::string helper = findHelper();
    if (!helper.empty())
        return std::make_unique<WebKitWindow>(helper);
    log::info("No web view helper found: pages open in the desktop browser");
    return std::make_unique<BrowserPage>();
}

bool WebKitWindow::open(const std::string& url, const WebViewOptions& o, std::string& error) {
    // An earlier page is closed first, even when the new address is then refused.
    close();
    if (!web::isWebAddress(url)) {
        error = "not a web address";
        return false;
    }
    std::vector<std::string> args = {helper_, "--title", o.title, "--size",
                                     std::to_string(o.width) + "x" + std::to_string(o.height)};
    if (o.x >= 0 && o.y >= 0) {
        args.push_back("--position");
        args.push_back(std::to_string(o.x) + "," + std::to_string(o.y));
    }
    if (!o.closeOnPrefix.empty()) {
        args.push_back("--close-on");
        args.push_back(o.closeOnPrefix);
    }
    // By convention "--" ends the options, so what follows is taken as the address.
    args.push_back("--");
    args.push_back(url);
    pid_ = spawnProgram(args, error);
    return pid_ > 0;
}

bool WebKitWindow::isOpen() {
    if (pid_ <= 0)
        return false;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0)
        return true;
    // The child has been collected and its number may be reused, so it is forgotten before close()
    // could signal a stranger.
    pid_ = -1;
    return false;
}

void WebKitWindow::close() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Waits up to 200 times 10 ms, about two seconds, for the helper to quit, holding up the
    // caller meanwhile.
    for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
        ::usleep(10'000);
    // Zero means it is still running. If the loop already collected it, this call returns -1 and
    // the forced kill is skipped.
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

bool BrowserPage::open(const std::string& url, const WebViewOptions&, std::string& error) {
    if (!web::isWebAddress(url)) {
        error = "not a web address";
        return false;
    }
    // The desktop's opener (setting "url_opener"), started without a shell.
    if (!openUrl(url, &error))
        return false;
    open_ = true;
    return true;
}

} // namespace zb
