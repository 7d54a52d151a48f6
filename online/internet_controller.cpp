/*
 * Answers whether the game is online, either at once from the system's network state or after
 * fetching a configured page. The quick test needs no instance, and the member version simply
 * forwards to it. The full test is a routine that shares a small state object with its request's
 * handler, waits until that state is finished and then passes the result to the caller's action.
 */
#include "online/internet_controller.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/net/playfab_client.h"
#include "platform/net/reachability.h"
#include "platform/net/web_request.h"

#include <memory>

void InternetController::awake() {
    if (Instance && Instance != this) {
        engine().destroy(*this);
        return;
    }
    Instance = this;
}

void InternetController::onDestroy() {
    // A duplicate removed in awake() also gets here, and must not clear the pointer to the first
    // instance.
    if (Instance == this)
        Instance = nullptr;
}

bool InternetController::quickTest() {
    // A value set by a test wins over the real network state.
    if (reachableForTests)
        return *reachableForTests;
    bool loopbackBackend = zb::isLoopbackAddress(zb::playfab::PlayFabClient::shared().settings().baseAddress);
    return zb::networkReachable(loopbackBackend);
}

bool InternetController::CheckInternetAboveLayer() const {
    return quickTest();
}

namespace {

// Held through a shared_ptr by the routine, its guard and the response handler, so it lasts as
// long as whichever needs it longest.
struct DeepTest {
    bool finished = false;
    bool online = false;
    zb::WebRequestId request = 0;
};

// Drops the test's request when its routine is stopped before the answer came (its scene went).
class DropUnanswered {
public:
    explicit DropUnanswered(std::shared_ptr<DeepTest> test) : test_(std::move(test)) {}
    DropUnanswered(const DropUnanswered&) = delete;
    DropUnanswered& operator=(const DropUnanswered&) = delete;
    ~DropUnanswered() {
        // A request id of 0 means nothing was sent, and a finished test has nothing left to
        // cancel.
        if (!test_->finished && test_->request)
            zb::WebClient::shared().cancel(test_->request);
    }

private:
    std::shared_ptr<DeepTest> test_;
};

} // namespace

zb::Routine InternetController::CheckInternetDeepLayer(std::function<void(bool)> action) {
    auto test = std::make_shared<DeepTest>();
    DropUnanswered drop(test);
    std::string url = zb::Settings::shared().get("internet.check_url", "");
    if (url.empty()) {
        zb::log::error("No address for the connectivity test (internet.check_url)");
        // Finished with `online` still false: the wait below ends and the action is told false.
        test->finished = true;
    } else {
        auto request = zb::WebRequest::get(url);
        request.timeoutSeconds = 10;
        test->request = zb::WebClient::shared().send(request, [test](const zb::WebResponse& r) {
            test->finished = true;
            test->online = r.error.empty();
        });
    }
    // Made before the co_await: g++ 12 destroys a closure that owns a shared_ptr twice when it is a
    // temporary of the co_await expression.
    zb::Wait answered = zb::until([test] { return test->finished; });
    co_await std::move(answered);
    if (action)
        action(test->online);
}
