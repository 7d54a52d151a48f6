// The shop's tabs: the cue sub-tab bar is seen and pressed only on the cue tab.
#include "economy/ui_cuestore.h"
#include "economy/zembro_shop.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_factory.h"

#include <gtest/gtest.h>

namespace {

// Calls the shop's show methods in a row on one shop and checks the whole visible state after
// each, so a panel left open by the previous tab is caught as well as one that fails to open.
TEST(ShopTabs, TheCueSubTabBarBelongsToTheCueTab) {
    zb::Engine engine;
    auto& canvas = zb::ui::canvas(engine);
    auto& o = zb::ui::child(canvas, "Shop");
    auto& shop = o.addComponent<ZembroShop>();
    shop.tab = &zb::ui::child(o, "SubTabs").addComponent<zb::CanvasGroup>();
    shop.cuestore = &zb::ui::child(o, "Cues");
    shop.coinstore = &zb::ui::child(o, "Coins");
    shop.cashstore = &zb::ui::child(o, "Cash");
    engine.frame(1.0f / 60);
    struct Step {
        // A pointer to the member function to call, so that one loop can drive all three tabs.
        void (ZembroShop::*show)();
        const char* name;
        bool bar, cues, coins, cash;
    };
    // The order matters, since each step starts from what the last one left. The cue tab is opened
    // again after the coin tab to show that the hidden bar comes back.
    const Step steps[] = {
        {&ZembroShop::ShowCueStore, "cues", true, true, false, false},
        {&ZembroShop::ShowCoinStore, "coins", false, false, true, false},
        {&ZembroShop::ShowCueStore, "cues again", true, true, false, false},
        {&ZembroShop::ShowCashStore, "cash", false, false, false, true},
        {&ZembroShop::ShowCoinStore, "coins from cash", false, false, true, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        (shop.*s.show)();
        // The bar stays in place and is hidden through its group, so alpha and interactable must
        // change together: an invisible bar that still took presses would cover the other tabs.
        EXPECT_EQ(shop.tab->alpha(), s.bar ? 1.0f : 0.0f);
        EXPECT_EQ(shop.tab->interactable(), s.bar);
        EXPECT_EQ(shop.cuestore->activeSelf(), s.cues);
        EXPECT_EQ(shop.coinstore->activeSelf(), s.coins);
        EXPECT_EQ(shop.cashstore->activeSelf(), s.cash);
    }
}

} // namespace
