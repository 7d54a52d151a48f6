// The cue lists by ownership and limits, and what a cue cell shows.
#include "economy/cue_cell_controls.h"
#include "economy/cue_cell_view.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <gtest/gtest.h>

namespace {

// Checks the cue catalogue, the lists split from it by ownership, and the cell that shows one cue.
// The list tests call static functions with plain numbers and an ownership text, then compare only
// the indices that come back, in order. The cell tests wire a CueCellView by hand, hand it a
// catalogue row through SetData and read back its texts, colours and lamps. The cell also depends
// on GameManager's qIndex, which must be set before SetData.
std::vector<int> indices(const std::vector<CueData>& cues) {
    std::vector<int> out;
    for (const auto& c : cues)
        out.push_back(c.Index);
    return out;
}

TEST(CueCatalogue, RowsAndUnknownIndices) {
    struct Row {
        int index;
        const char* name;
        int force, aim, time, price, pay;
    };
    // Indices 0, 10 and 26 lie just outside the two ranges 1 to 9 and 21 to 25. They must give an
    // empty name and zeros instead of failing, so a caller can tell an unknown cue by its empty
    // name.
    const Row rows[] = {
        {1, "Nevermind", 0, 0, 0, 2500, 0},
        {7, "Godgeek", 2, 2, 4, 1000, 1},
        {8, "Darkwood", 4, 3, 3, 2500, 1},
        {9, "Apocalypse", 4, 4, 3, 10000, 0},
        {21, "ドラゴン", 1, 1, 2, 3500, 0},
        {22, "ड्र्यागन", 3, 2, 2, 4000, 0},
        {23, "ڈریگن", 2, 2, 4, 6500, 0},
        {24, "דְרָקוֹן", 4, 3, 3, 8000, 0},
        {25, "Δράκων", 4, 4, 3, 10000, 0},
        {0, "", 0, 0, 0, 0, 0},
        {10, "", 0, 0, 0, 0, 0},
        {26, "", 0, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        CueData c = CueData::fromCatalogue(r.index);
        SCOPED_TRACE(r.index);
        EXPECT_EQ(c.Name, r.name);
        // Comparing the five numbers as one vector makes a failure print the whole row, not just
        // the first value that differs.
        EXPECT_EQ(std::vector<int>({c.Force, c.Aim, c.Time, c.Price, c.Pay}),
                  std::vector<int>({r.force, r.aim, r.time, r.price, r.pay}));
    }
    // The folder depends on the index: 3 falls in the standard range and 22 in the dragon range.
    EXPECT_EQ(CueData::picturePath(3), "Cues/Standard/cue3");
    EXPECT_EQ(CueData::picturePath(22), "Cues/Dragon/cue22");
}

TEST(CueLists, ByOwnershipAndLimits) {
    struct Case {
        const char* owned;
        int standardLimit, dragonLimit;
        std::vector<int> own, standard, dragon;
    };
    // The limits cut the owned list as well. With cues 1, 7 and 22 owned and limits 5 and 23, cue
    // 7 is in no list, because 7 is not below 5, while 22 is below 23 and stays. With limits 1 and
    // 21 even the owned cue 1 drops out.
    const Case cases[] = {
        // A new account owns cue 1 only.
        {"'1'", 10, 26, {1}, {2, 3, 4, 5, 6, 7, 8, 9}, {21, 22, 23, 24, 25}},
        {"'1';'7';'22'", 10, 26, {1, 7, 22}, {2, 3, 4, 5, 6, 8, 9}, {21, 23, 24, 25}},
        // Limits shorten the lists: standard 1..limit-1, dragon 21..limit-1.
        {"'1';'7';'22'", 5, 23, {1, 22}, {2, 3, 4}, {21}},
        {"'1'", 1, 21, {}, {}, {}},
        {"'1'", 0, 3, {}, {}, {}},
        // '1' must not count as owning 10 or 21 ('1' is matched with its quotes).
        {"'21'", 10, 26, {21}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {22, 23, 24, 25}},
        {"", 10, 26, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {21, 22, 23, 24, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.owned) + " limits " + std::to_string(c.standardLimit) + "/" +
                     std::to_string(c.dragonLimit));
        // The owned list takes both limits because it joins the two ranges, standard cues first
        // and dragon cues after them.
        auto own = CueCellControls::ownedCuesList(c.standardLimit, c.dragonLimit, c.owned);
        EXPECT_EQ(indices(own), c.own);
        for (const auto& cue : own)
            EXPECT_TRUE(cue.Own);
        auto standard = CueCellControls::standardCues(c.standardLimit, c.owned);
        EXPECT_EQ(indices(standard), c.standard);
        auto dragon = CueCellControls::dragonCues(c.dragonLimit, c.owned);
        EXPECT_EQ(indices(dragon), c.dragon);
        for (const auto& cue : standard)
            EXPECT_FALSE(cue.Own);
    }
}

// A cue cell with its texts, button and lamps, on a headless engine.
struct CellRig : ::testing::Test {
    zb::Engine engine;
    // Not owned here: the component belongs to an object under the engine's canvas. GoogleTest
    // builds a new fixture for each test, so SetUp fills this in every time.
    CueCellView* cell = nullptr;
    // The cell's icon is recognised by comparing picture handles, so coin and cash need two
    // distinct pictures; their colours are not compared.
    zb::PictureHandle coin = std::make_shared<zb::Picture>(2, 2, zb::Color(1, 1, 0));
    zb::PictureHandle cash = std::make_shared<zb::Picture>(2, 2, zb::Color(0, 1, 0));
    void SetUp() override {
        // GameManager is shared by the whole process. Without the reset, the qIndex or MyCoins set
        // by one test would reach the next.
        GameManager::ResetInstance();
        auto& canvas = zb::ui::canvas(engine);
        auto& o = zb::ui::child(canvas, "Cell");
        cell = &o.addComponent<CueCellView>();
        cell->cueName = &zb::ui::text(o, "Name", "", 20);
        cell->priceText = &zb::ui::text(o, "Price", "", 20);
        cell->priceImage = &zb::ui::image(o, "PriceIcon", {});
        cell->cueImage = &zb::ui::image(o, "Cue", {});
        cell->CueBuyButton = &zb::ui::button(o, "Buy", "");
        // The factory returns the button, not its label, so the text is looked up among the
        // button's children.
        cell->cueBuyText = cell->CueBuyButton->object().getComponentInChildren<zb::UiText>();
        cell->coinSprite = coin;
        cell->cashSprite = cash;
        // Each row gets four lamps, the highest force, aim or time in the catalogue rows above.
        for (auto* lamps : {&cell->ForceIndicators, &cell->AimIndicators, &cell->TimeIndicators})
            for (int i = 0; i < 4; ++i)
                lamps->push_back(&zb::ui::panel(o, "Lamp", zb::Color::white()));
        engine.frame(1.0f / 60);
    }
    // A lamp counts as lit only when its colour equals kLampOn; any other colour reads as off.
    static std::vector<bool> lit(const std::vector<zb::Image*>& lamps) {
        std::vector<bool> out;
        for (auto* l : lamps)
            out.push_back(l->color() == CueCellView::kLampOn);
        return out;
    }
};

TEST_F(CellRig, ShowsBuyUseOrUsedWithItsCurrencyAndLamps) {
    struct Case {
        int index;
        bool own;
        int inUse;
        const char* text;
        zb::Color button;
        bool cashIcon;
    };
    // Ownership is decided first: a cue not owned shows BUY whatever is in use. An owned cue shows
    // Used when its index equals inUse and Use otherwise, and both keep the same button colour.
    const Case cases[] = {
        {2, false, 1, "BUY", CueCellView::kBuyButton, false},
        {7, false, 1, "BUY", CueCellView::kBuyButton, true}, // Godgeek is priced in cash
        {8, true, 1, "Use", CueCellView::kOwnedButton, true},
        {1, true, 1, "Used", CueCellView::kOwnedButton, false},
        {22, true, 22, "Used", CueCellView::kOwnedButton, false},
    };
    // An empty handler is enough, since no button is pressed here. It is set before SetData
    // because a cell without a handler disables its button.
    cell->cueBUYclicked = [](CueCellView&) {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        GameManager::Instance().qIndex = c.inUse;
        CueData d = CueData::fromCatalogue(c.index);
        // Ownership belongs to the player and not to the catalogue row, so it is filled in
        // separately before the cell sees the data.
        d.Own = c.own;
        cell->SetData(d);
        EXPECT_EQ(cell->buttonText(), c.text);
        EXPECT_EQ(cell->mine, c.own);
        EXPECT_EQ(cell->CueBuyButton->targetGraphic()->color(), c.button);
        EXPECT_EQ(cell->priceImage->picture() == cash, c.cashIcon);
        EXPECT_EQ(cell->priceText->text(), std::to_string(d.Price));
        EXPECT_EQ(cell->cueName->text(), d.Name);
    }
    // Darkwood: force 4, aim 3, time 3.
    CueData d = CueData::fromCatalogue(8);
    // The cell still holds cue 22 from the loop, with force 3, aim 2 and time 2, so this also
    // checks that a reused cell is relit. A value of n lights the first n lamps of its row.
    cell->SetData(d);
    EXPECT_EQ(lit(cell->ForceIndicators), std::vector<bool>({true, true, true, true}));
    EXPECT_EQ(lit(cell->AimIndicators), std::vector<bool>({true, true, true, false}));
    EXPECT_EQ(lit(cell->TimeIndicators), std::vector<bool>({true, true, true, false}));
    // Cue 1 has 0 for force, aim and time, so any lamp still lit would be left over from cue 8.
    cell->SetData(CueData::fromCatalogue(1));
    EXPECT_EQ(lit(cell->ForceIndicators), std::vector<bool>(4, false)) << "a new cue greys every lamp first";
}

TEST_F(CellRig, WithoutAClickHandlerTheButtonDoesNothing) {
    // A known balance makes any charge visible as a change from 100000.
    GameManager::Instance().MyCoins = 100000;
    cell->SetData(CueData::fromCatalogue(2));
    EXPECT_FALSE(cell->CueBuyButton->interactable());
    // Called directly, so the disabled button cannot hide the result: the method itself must cope
    // with an unset cueBUYclicked.
    cell->CueBuyButton_OnClick();
    EXPECT_EQ(cell->buttonText(), "BUY");
    EXPECT_EQ(GameManager::Instance().MyCoins, 100000);
}

} // namespace
