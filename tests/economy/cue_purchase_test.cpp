// Buying and switching cues through the cue store against the real local back-end: the price is taken
// from the cue's own currency, too little balance shows its pop-up, and a refused purchase or switch
// rebuilds the lists from the back-end's state.
#include "economy/cue_cell_controls.h"
#include "economy/cue_cell_view.h"
#include "economy/ui_cuestore.h"
#include "game/game_manager.h"
#include "online/user_data_writes.h"
#include "online/user_profile.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"
#include "refusing_writes.h"

#include <set>

namespace zb::test {
namespace {

// Drives the cue store by pressing the buttons in its cells and compares what the back-end stored
// with what GameManager and the lists show. startWith has to run first: it signs a player in,
// stores the starting values, waits until the profile has been read and only then builds the
// store. After a press a test calls settle for the back-end's answer and step for the lists. The
// writes counter and refusedWrites, both from the base class, pick the write that fails.
class CueStore : public RefusingWrites {
protected:
    // Both pointers refer to the objects of the latest build call, and the engine's canvas holds
    // those objects. They dangle once a test destroys the objects, until startWith builds new
    // ones.
    UICuestore* store = nullptr;
    PopupManager* popups = nullptr;

    // The cues text is a list of quoted indices joined by semicolons. The usedCue text has four
    // such parts, with the index of the cue in use first.
    void startWith(int coins, int cash, const std::string& cues, const std::string& usedCue) {
        signInNewPlayer("cues");
        store_({{"Coins", std::to_string(coins)},
                {"Cash", std::to_string(cash)},
                {"Cues", cues},
                {"UsedCue", usedCue}});
        fabManager();
        auto& profile = backendObject().addComponent<UserProfile>();
        // The stored values reach the game only through this profile read, so the store must not
        // be built before it has happened.
        bool read = false;
        profile.OnProfileDataUpdated.connectForever([&](const ProfileData&) { read = true; });
        EXPECT_TRUE(pumpUntil([&] { return read; }));
        // The listener holds a reference to the local variable read. It has to be disconnected
        // before this function returns, or a later profile update would write to a variable that
        // no longer exists.
        profile.OnProfileDataUpdated.disconnectAll();
        settle();
        // Counting restarts after the setup, so number 0 in refusedWrites means the first write
        // that the test itself causes.
        writes = 0;
        build();
    }
    // The member named store hides the base class function of the same name, so this wrapper
    // reaches it by its qualified name.
    void store_(const std::map<std::string, std::string>& data) { OnlineTest::store(data); }

    // The cue store with its three lists, each list tall enough for every cell.
    void build() {
        auto& canvas = ui::canvas(*engine_);
        auto& popupLayer = ui::child(canvas, "Popups");
        RectTransform::of(popupLayer).stretch();
        // These ids must match the texts that the tests pass to isShowing.
        for (const char* id : {"notenoughcoins", "notenoughcash"})
            ui::modalWindow(popupLayer, id);
        popups = &popupLayer.addComponent<PopupManager>();
        // One template serves all three lists. Only the name, the button and its text are wired;
        // the price, the pictures and the lamps get no outlets here, so SetData has to work
        // without them.
        auto& cell = ui::child(canvas, "CueCell");
        auto& view = cell.addComponent<CueCellView>();
        view.cueName = &ui::text(cell, "Name", "", 20);
        view.CueBuyButton = &ui::button(cell, "Buy", "");
        view.cueBuyText = view.CueBuyButton->object().getComponentInChildren<UiText>();
        cell.setTemplate(true);
        auto& o = ui::child(canvas, "CueStore");
        store = &o.addComponent<UICuestore>();
        auto list = [&](const char* name) {
            auto& panel = ui::child(o, name);
            ListView& l = ui::listView(panel, std::string(name) + "List");
            // A height of 2000 with cells of 100 leaves room for 20 cells, more than the nine
            // standard cues. Every cell is therefore active, and activeCells can stand for the
            // whole list without scrolling.
            RectTransform::of(l.object()).place({0.5f, 0.5f}, {0, 0}, {900, 2000});
            auto& c = panel.addComponent<CueCellControls>();
            c.listView = &l;
            c.cellTemplate = &cell;
            c.cellSize = 100;
            // The panel and the controls live on the canvas, so these pointers stay valid after
            // the lambda returns.
            return std::pair{&panel, &c};
        };
        std::tie(store->OwnPanel, store->OwnList) = list("Own");
        std::tie(store->StandardPanel, store->StandardList) = list("Standard");
        std::tie(store->DragonPanel, store->DragonList) = list("Dragon");
        // The tests read the lists straight after startWith, so the frames needed to fill them are
        // run here.
        step();
        step();
    }
    // Finds a cell by the index of the cue it shows and not by its position, which shifts as cues
    // are bought. Returns nullptr when the list does not show that cue, so callers check before
    // they press.
    CueCellView* cellOf(CueCellControls* list, int index) {
        for (auto* c : list->listView->activeCells())
            if (static_cast<CueCellView*>(c)->_data.Index == index)
                return static_cast<CueCellView*>(c);
        return nullptr;
    }
    std::vector<int> shown(CueCellControls* list) {
        std::vector<int> out;
        for (auto* c : list->listView->activeCells())
            out.push_back(static_cast<CueCellView*>(c)->_data.Index);
        return out;
    }
};

TEST_F(CueStore, EachCueIsPaidInItsOwnCurrency) {
    struct Case {
        int index;
        int coins, cash;
        const char* popup; // nullptr: bought
        int coinsAfter, cashAfter;
    };
    // The failing rows are rich in the wrong currency: 5000 coins do not help with a price of 1000
    // cash when only 999 is there, and 9000 cash does not help with a price of 5000 coins when
    // only 4999 are there.
    const Case cases[] = {
        {7, 100, 1500, nullptr, 100, 500}, // Godgeek: 1000 cash
        {7, 5000, 999, "notenoughcash", 5000, 999},
        {8, 0, 2500, nullptr, 0, 0}, // Darkwood: 2500 cash, exactly enough
        {3, 5000, 0, nullptr, 0, 0}, // Allend: 5000 coins
        {3, 4999, 9000, "notenoughcoins", 4999, 9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cue " + std::to_string(c.index) + " with " + std::to_string(c.coins) + " coins, " +
                     std::to_string(c.cash) + " cash");
        startWith(c.coins, c.cash, "'1'", "'1';'1';'1';'1'");
        store->ShowStandardCuesStore();
        step();
        CueCellView* cell = cellOf(store->StandardList, c.index);
        // An assertion that ends the test is needed here, because the next line would otherwise go
        // through a null pointer.
        ASSERT_NE(cell, nullptr);
        cell->CueBuyButton->press();
        settle();
        step();
        if (c.popup) {
            EXPECT_TRUE(popups->isShowing(c.popup));
            // Too little balance must stop the purchase before anything is stored, so the player
            // still owns cue 1 only.
            EXPECT_EQ(storedValues()["Cues"], "'1'");
        } else {
            EXPECT_EQ(storedValues()["Cues"], "'1';'" + std::to_string(c.index) + "'");
            EXPECT_EQ(shown(store->OwnList), std::vector<int>({1, c.index}))
                << "listed as owned once confirmed";
        }
        // The stored balance and the one in GameManager are checked separately, as either could be
        // changed without the other.
        EXPECT_EQ(std::stoi(storedValues()["Coins"]), c.coinsAfter);
        EXPECT_EQ(std::stoi(storedValues()["Cash"]), c.cashAfter);
        EXPECT_EQ(GameManager::Instance().MyCoins, c.coinsAfter);
        EXPECT_EQ(GameManager::Instance().MyCashs, c.cashAfter);
        // The next case signs in a new player in the same engine. The old store and pop-ups go, so
        // that nothing left from this case answers for the next one.
        engine_->destroy(store->object());
        engine_->destroy(popups->object());
        // Only the component is destroyed: backendObject stays in use, and startWith adds a new
        // UserProfile to it each time.
        engine_->destroy(*backendObject().getComponent<UserProfile>());
        step();
    }
}

TEST_F(CueStore, ARefusedPurchaseShowsTheCueForSaleAgain) {
    startWith(6000, 0, "'1'", "'1';'1';'1';'1'");
    store->ShowStandardCuesStore();
    step();
    // Set after startWith, whose own writes have to succeed.
    refusedWrites = {0}; // the charge
    CueCellView* cell = cellOf(store->StandardList, 3);
    ASSERT_NE(cell, nullptr);
    cell->CueBuyButton->press();
    EXPECT_EQ(cell->buttonText(), "Use") << "shown at once";
    settle();
    step();
    // Cue 3 costs 5000, so a charge that was not taken back would leave 1000 here.
    EXPECT_EQ(GameManager::Instance().MyCoins, 6000);
    EXPECT_EQ(GameManager::Instance().MyCues, "'1'");
    EXPECT_EQ(shown(store->OwnList), std::vector<int>({1})) << "rebuilt from the back-end's cues";
    store->ShowStandardCuesStore();
    step();
    // The lists were rebuilt, so the cue is looked up again and the earlier cell pointer is not
    // reused.
    ASSERT_NE(cellOf(store->StandardList, 3), nullptr);
    EXPECT_EQ(cellOf(store->StandardList, 3)->buttonText(), "BUY");
}

TEST_F(CueStore, ARefusedSwitchPutsTheConfirmedCueBack) {
    // The player has no coins and no cash, which shows that switching between owned cues costs
    // nothing.
    startWith(0, 0, "'1';'3'", "'1';'1';'1';'1'");
    ASSERT_EQ(shown(store->OwnList), std::vector<int>({1, 3}));
    EXPECT_EQ(cellOf(store->OwnList, 1)->buttonText(), "Used");
    refusedWrites = {0};
    cellOf(store->OwnList, 3)->CueBuyButton->press();
    // The switch takes effect locally before the back-end has answered, so this is checked ahead
    // of settle. The refusal then has to bring cue 1 back.
    EXPECT_EQ(GameManager::Instance().qIndex, 3);
    settle();
    step();
    EXPECT_EQ(GameManager::Instance().qIndex, 1);
    EXPECT_EQ(cellOf(store->OwnList, 1)->buttonText(), "Used");
    EXPECT_EQ(cellOf(store->OwnList, 3)->buttonText(), "Use");

    // Only write 0 was refused, so the same press goes through now without clearing refusedWrites.
    cellOf(store->OwnList, 3)->CueBuyButton->press();
    settle();
    step();
    EXPECT_EQ(storedValues()["UsedCue"], "'3';'1';'1';'1'");
    EXPECT_EQ(GameManager::Instance().qAim, 1);
    EXPECT_EQ(cellOf(store->OwnList, 3)->buttonText(), "Used");
    EXPECT_EQ(cellOf(store->OwnList, 1)->buttonText(), "Use");
}

} // namespace
} // namespace zb::test
