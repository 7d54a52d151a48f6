// Purchases against the real local back-end and its payment gateway on 127.0.0.1: a carrier pack is
// credited by the gateway exactly once, and the balance the game then shows is the back-end's; a
// platform-store purchase credits once.
#include "economy/iap_manager.h"
#include "economy/purchase_web_view.h"
#include "economy/telcom_controller.h"
#include "game/game_manager.h"
#include "online/user_profile.h"
#include "online_fixture.h"
#include "platform/core/object.h"
#include "platform/net/json_text.h"
#include "platform/store/local_purchase_service.h"
#include "platform/store/purchase_button.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/ui_factory.h"

namespace zb::test {
namespace {

// Stands in for the page window: remembers the address; the test closes it as the player would.
class PageWindow : public WebView {
public:
    // Both pointers lead to fixture fields and are not owned. The window itself belongs to the
    // PurchaseWebView that asked for it, so the test reads and changes its state through those
    // fields without needing the window object.
    std::string* opened;
    bool* open_;
    PageWindow(std::string* url, bool* open) : opened(url), open_(open) {}
    bool open(const std::string& url, const WebViewOptions&, std::string&) override {
        *opened = url;
        *open_ = true;
        // True reports that the page opened; the error text is left untouched.
        return true;
    }
    bool isOpen() override { return *open_; }
    void close() override { *open_ = false; }
    // Says that this window can tell when it is closed. The test closes it by clearing the shared
    // flag, which isOpen then reports.
    bool watchesClosing() const override { return true; }
};

// Keeps the two sides of a purchase apart: storedInt reads what the back-end holds, GameManager
// what the game shows. A test calls startWith first, then builds the store it needs.
class StorePurchases : public OnlineTest {
protected:
    PurchaseWebView* web = nullptr;
    TelComController* telcom = nullptr;
    std::string pageUrl;
    bool pageOpen = false;

    // Drops any shared purchase service, including one left by a test that an ASSERT ended before
    // its own cleanup.
    void SetUp() override {
        OnlineTest::SetUp();
        store::PurchaseService::setShared(nullptr);
    }

    // Signs in a new player and gives back-end and game the same balance, so a later difference
    // comes from the purchase. It waits for the profile's first read, so that this read cannot be
    // mistaken for the one that follows a purchase.
    void startWith(int coins, int cash) {
        signInNewPlayer("buyer");
        store({{"Coins", std::to_string(coins)},
               {"Cash", std::to_string(cash)},
               {"Cues", "'1'"},
               {"UsedCue", "'1';'1';'1';'1'"}});
        auto& g = GameManager::Instance();
        g.MyCoins = coins;
        g.MyCashs = cash;
        fabManager();
        auto& profile = backendObject().addComponent<UserProfile>();
        bool read = false;
        zb::Connection reading =
            profile.OnProfileDataUpdated.connect([&](const ProfileData&) { read = true; });
        EXPECT_TRUE(pumpUntil([&] { return read; })) << "the profile's first read";
        // The listener writes to a local variable, so it must be gone before this method returns.
        reading.disconnect();
        settle();
    }

    // Wires the carrier store to the local gateway and replaces its page window with PageWindow.
    // All references are set before step runs the first frame.
    void makeCarrierStore() {
        auto& camera = engine_->createObject("Main Camera");
        telcom = &camera.addComponent<TelComController>();
        telcom->tovi_firstcall_url = backend_->gatewayAddress() + "/firstcall";
        telcom->webClient = &web_;
        web = &camera.addComponent<PurchaseWebView>();
        web->telcomcontroller = telcom;
        web->makeWebView = [this] { return std::make_unique<PageWindow>(&pageUrl, &pageOpen); };
        step();
    }

    // Makes an asynchronous request look synchronous: it pumps until the callback has filled
    // answer. If no answer comes, the test is marked failed and an empty response is returned, so
    // callers need no check of their own.
    WebResponse http(WebRequest request) {
        std::optional<WebResponse> answer;
        web_.send(std::move(request), [&](const WebResponse& r) { answer = r; });
        EXPECT_TRUE(pumpUntil([&] { return answer.has_value(); }));
        return answer.value_or(WebResponse{});
    }
    // Does what a button on the payment page would do, by posting to the page's own address. The
    // page must have opened first, since pageUrl is filled by PageWindow.
    WebResponse press(const std::string& action) {
        return http(WebRequest::post(pageUrl + "/" + action, "", "application/x-www-form-urlencoded"));
    }
    // Asks the back-end each time, so the figure is not the game's own copy. std::stoi throws if
    // the text does not begin with a number.
    int storedInt(const std::string& key) { return std::stoi(storedValues()[key]); }
};

TEST_F(StorePurchases, TheGatewayCreditsACarrierPackOnceAndTheGameShowsTheBackEndsBalance) {
    startWith(500, 5);
    makeCarrierStore();
    web->ToviWebRequest("35", "MMK", "735", "10 Cash", "com.zembro.cash10");
    ASSERT_TRUE(pumpUntil([&] { return pageOpen; })) << "the payment page opens";
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(pageUrl.rfind(backend_->gatewayAddress() + "/pay/", 0), 0u) << pageUrl;
    // Kept as a copy so that exactly the same order can be sent again after it has been paid.
    const TelComModel order = web->lastOrder();
    EXPECT_FALSE(order.orderToken.empty());
    EXPECT_EQ(order.currency, "MMK");

    WebResponse page = http(WebRequest::get(pageUrl));
    EXPECT_EQ(page.responseCode, 200);
    EXPECT_NE(page.text.find("10 Cash"), std::string::npos);
    EXPECT_NE(page.text.find("735 MMK"), std::string::npos);
    EXPECT_NE(page.text.find("id=\"pay\""), std::string::npos);

    // A confirm is answered with a redirect. The back-end goes from 5 to 5 + 10 = 15 at once,
    // while the game stays at 5 until the page closes.
    EXPECT_EQ(press("confirm").responseCode, 303);
    EXPECT_EQ(storedInt("Cash"), 15) << "the gateway credits the pack on the back-end";
    EXPECT_EQ(GameManager::Instance().MyCashs, 5) << "the game itself never credits a carrier pack";
    EXPECT_NE(http(WebRequest::get(pageUrl)).text.find("Payment complete"), std::string::npos);

    // A second confirm, and the same order sent again, credit nothing.
    press("confirm");
    // The replay carries the original token, so it is refused because the order was used and not
    // because the token is wrong. An empty page address means that no payment page was offered.
    WebResponse replay =
        http(WebRequest::post(telcom->tovi_firstcall_url, order.toJson(), "application/json"));
    EXPECT_EQ(TelComController::pageAddress(replay.text), "") << replay.text;
    EXPECT_EQ(storedInt("Cash"), 15);

    pageOpen = false; // the player closes the page window
    // The web view notices the closed window while frames are pumped; settle then lets the new
    // balance arrive before it is compared.
    ASSERT_TRUE(pumpUntil([&] { return !web->purchaseOpen(); }));
    settle();
    EXPECT_EQ(GameManager::Instance().MyCashs, 15) << "re-read from the back-end when the page closed";
    EXPECT_EQ(GameManager::Instance().MyCoins, 500);
}

TEST_F(StorePurchases, TheGatewayRefusesOrdersItsTokenDoesNotCover) {
    startWith(0, 0);
    makeCarrierStore();
    web->ToviWebRequest("28", "MMK", "840", "1000 Coins", "com.zembro.coin1000");
    ASSERT_TRUE(pumpUntil([&] { return pageOpen; }));
    TelComModel order = web->lastOrder();
    // Sends a changed order and reports whether the gateway withheld a payment page. Extra text
    // goes in just before the last character, the closing brace, so it must begin with a comma:
    // {"a":1} with ,"b":2 becomes {"a":1,"b":2}.
    auto refused = [&](TelComModel changed, const std::string& extra = "") {
        std::string json = changed.toJson();
        if (!extra.empty())
            json.insert(json.size() - 1, extra);
        WebResponse r = http(WebRequest::post(telcom->tovi_firstcall_url, json, "application/json"));
        return TelComController::pageAddress(r.text).empty();
    };
    // Each variant changes a single field of a good order, so a refusal can be put down to that
    // field.
    TelComModel otherOrder = order;
    otherOrder.orderId = "AAAAAAAAAAA";
    TelComModel forged = order;
    // Picks a character that is sure to differ from the present one and keeps the token's length,
    // so only its content is wrong.
    forged.orderToken[0] = forged.orderToken[0] == 'a' ? 'b' : 'a';
    TelComModel noToken = order;
    noToken.orderToken.clear();
    TelComModel badChannel = order;
    badChannel.channelId = "99";
    EXPECT_TRUE(refused(otherOrder)) << "a token is for one order";
    EXPECT_TRUE(refused(forged));
    EXPECT_TRUE(refused(noToken));
    EXPECT_TRUE(refused(badChannel));
    EXPECT_TRUE(refused(order, R"(,"appUserPwd":"secret")")) << "a password is never accepted";

    // Cancelled, the order credits nothing and cannot be paid afterwards.
    EXPECT_EQ(press("cancel").responseCode, 303);
    // A confirm after the cancel must change nothing; the balance and the page text below show
    // that the order stayed unpaid.
    press("confirm");
    EXPECT_EQ(storedInt("Coins"), 0);
    EXPECT_NE(http(WebRequest::get(pageUrl)).text.find("Payment not made"), std::string::npos);
}

TEST_F(StorePurchases, AnOrderTokenIsIssuedOncePerOrderAndOnlyForAPack) {
    startWith(0, 0);
    // Runs the script and waits for its result. A refusal must come back as Error inside a
    // successful call; a failed call counts as a test failure.
    auto issue = [&](const std::string& orderId, const std::string& productId) {
        std::optional<playfab::ExecuteCloudScriptResult> result;
        client_->ExecuteCloudScript(
            {"IssueOrderToken", {{"orderId", orderId}, {"productId", productId}}},
            [&](const playfab::ExecuteCloudScriptResult& r) { result = r; },
            [&](const playfab::PlayFabError& e) { ADD_FAILURE() << e.ErrorMessage; });
        EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
        return result.value_or(playfab::ExecuteCloudScriptResult{});
    };
    auto first = issue("ORDER-1", "com.zembro.cash20");
    EXPECT_FALSE(first.Error);
    EXPECT_EQ(first.FunctionResult["orderToken"].size(), 64u);
    EXPECT_EQ(first.FunctionResult["expiresInSeconds"], "900");
    // Same order and product as the first call, so only the repetition can be the cause.
    EXPECT_TRUE(issue("ORDER-1", "com.zembro.cash20").Error) << "one token per order";
    EXPECT_TRUE(issue("ORDER-2", "com.zembro.cue9").Error) << "only packs";
    EXPECT_TRUE(issue("", "com.zembro.cash20").Error);
    std::optional<playfab::ExecuteCloudScriptResult> other;
    // An unknown function name also arrives through the success callback, with the reason in
    // Error.
    client_->ExecuteCloudScript(
        {"GrantEverything", {}}, [&](const auto& r) { other = r; }, [](const auto&) {});
    ASSERT_TRUE(pumpUntil([&] { return other.has_value(); }));
    ASSERT_TRUE(other->Error);
    EXPECT_EQ(other->Error->Error, "CloudScriptNotFound");
}

TEST_F(StorePurchases, APlatformStorePurchaseCreditsOnce) {
    startWith(100, 0);
    // Lives on this test's stack while the shared pointer refers to it, so the pointer is cleared
    // at the end of the test.
    store::LocalPurchaseService local;
    store::PurchaseService::setShared(&local);
    auto& shop = engine_->createObject("Shop");
    shop.addComponent<iapManager>();
    auto& canvas = ui::canvas(*engine_);
    auto& button = ui::button(canvas, "Buy2000", "0.99 $");
    auto& platformButton = button.object().addComponent<store::PurchaseButton>();
    platformButton.productId = "com.zembro.coin2000";
    int completed = 0, failed = 0;
    std::string reason;
    // The handlers count each event and then pass it to the manager, which does the crediting; the
    // counters show how often the button reported.
    platformButton.onPurchaseComplete().connectForever([&](const store::Product& p) {
        ++completed;
        iapManager::Instance->OnPurchaseComplete(p);
    });
    platformButton.onPurchaseFailed().connectForever(
        [&](const store::Product& p, store::PurchaseFailureReason r) {
            ++failed;
            reason = store::reasonName(r);
            iapManager::Instance->OnPurchaseFailed(p, r);
        });
    step();

    button.press();
    ASSERT_TRUE(pumpUntil([&] { return local.confirmation() != nullptr; }));
    // The price in the dialog is not read from the button, whose label says 0.99 $.
    EXPECT_EQ(local.confirmation()->descriptionText(), "Buy 2000 Coins for 1.99 $?");
    button.press(); // a second purchase while one is open
    step();
    step();
    EXPECT_EQ(reason, "ExistingPurchasePending");
    // Fetched once, before the first press closes the dialog, so that the second press hits the
    // same button.
    Button* ok = local.confirmation()->confirmButton();
    ok->press();
    ok->press(); // a double press of the closing dialog
    ASSERT_TRUE(pumpUntil([&] { return completed > 0; }));
    // Gives a second completion time to show up before the count is checked; 100 + 2000 must be
    // credited a single time.
    runFor(0.2);
    settle();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(storedInt("Coins"), 2100);
    EXPECT_EQ(GameManager::Instance().MyCoins, 2100);

    button.press();
    ASSERT_TRUE(pumpUntil([&] { return local.confirmation() != nullptr; }));
    local.confirmation()->cancelButton()->press();
    // The first failure was the press made while a purchase was pending, so the cancel is the
    // second.
    ASSERT_TRUE(pumpUntil([&] { return failed == 2; }));
    settle();
    EXPECT_EQ(reason, "UserCancelled");
    EXPECT_TRUE(loggedContaining("com.zembro.coin2000 Failure Reason UserCancelled"));
    EXPECT_EQ(storedInt("Coins"), 2100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 2);
    store::PurchaseService::setShared(nullptr);
}

} // namespace
} // namespace zb::test
