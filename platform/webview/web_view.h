#pragma once
// A web page shown to the player over the game. With the zembro-webview helper (WebKitGTK) the page opens
// in a small window of its own, which the game sees close; without it the page opens in the desktop
// browser, which the game cannot watch, so the caller offers a "Done" button instead.
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zb {

struct WebViewOptions {
    std::string title = "Zembro";
    int x = -1, y = -1; // screen position of the window (-1: let the desktop choose)
    int width = 640, height = 560;
    // The window closes by itself when the page goes to an address starting with this (empty: never).
    std::string closeOnPrefix;
};

class WebView {
public:
    virtual ~WebView() = default;
    // Opens an http(s) address (anything else is refused with a reason).
    [[nodiscard]] virtual bool open(const std::string& url, const WebViewOptions& options,
                                    std::string& error) = 0;
    // Whether the page is still showing (a browser page counts as showing until close()).
    virtual bool isOpen() = 0;
    virtual void close() = 0;
    // False for the desktop browser: the game cannot tell when the player is done.
    virtual bool watchesClosing() const = 0;

    // The helper window when the helper is found (setting "webview.program", else next to the game),
    // else the desktop browser.
    static std::unique_ptr<WebView> create();
    static std::string findHelper();
};

// The page in a zembro-webview window: a child process started without a shell.
class WebKitWindow : public WebView {
public:
    explicit WebKitWindow(std::string helper) : helper_(std::move(helper)) {}
    ~WebKitWindow() override { close(); }
    bool open(const std::string& url, const WebViewOptions& options, std::string& error) override;
    bool isOpen() override;
    void close() override;
    bool watchesClosing() const override { return true; }

private:
    std::string helper_;
    pid_t pid_ = -1;
};

// The page in the desktop browser, through the desktop's opener started without a shell.
class BrowserPage : public WebView {
public:
    bool open(const std::string& url, const WebViewOptions& options, std::string& error) override;
    bool isOpen() override { return open_; }
    void close() override { open_ = false; }
    bool watchesClosing() const override { return false; }

private:
    bool open_ = false;
};

// Starts `argv[0]` (looked up on PATH when it has no "/") with these arguments, no shell; -1 on failure.
pid_t spawnProgram(const std::vector<std::string>& argv, std::string& error);

} // namespace zb
