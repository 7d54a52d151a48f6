// Every product id and what it credits, and how a pack cell fills its outlets.
#include "economy/iap_manager.h"
#include "economy/pack_cell_view.h"
#include "economy/store_code.h"
#include "economy/store_pack_data.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/store/local_purchase_service.h"
#include "platform/store/purchase_button.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <gtest/gtest.h>

namespace {

// Checks that the product ids, the pack table, the local store and the pack cell agree on amounts,
// currencies and prices. An id is looked up both through iapManager and through packs::byProduct,
// and the two answers have to match. The cell tests go the other way: a kind and an index select a
// pack, and SetData writes its price and product id into outlets chosen by their code.
TEST(Products, EveryIdAndItsCredit) {
    iapManager iap;
    struct Row {
        const char* id;
        bool cash;
        int amount;
    };
    // The last four rows are ids that match no product: an unlisted amount, an empty id, a coin
    // amount under the cash name, and a listed id in capitals. They show that ids match in full
    // and by case, and that an amount of 0 stands for no credit.
    const Row rows[] = {
        {"com.zembro.coin1000", false, 1000}, {"com.zembro.coin2000", false, 2000},
        {"com.zembro.coin3900", false, 3900}, {"com.zembro.coin5900", false, 5900},
        {"com.zembro.coin7000", false, 7000}, {"com.zembro.coin9000", false, 9000},
        {"com.zembro.cash10", true, 10},      {"com.zembro.cash20", true, 20},
        {"com.zembro.cash45", true, 45},      {"com.zembro.cash65", true, 65},
        {"com.zembro.cash80", true, 80},      {"com.zembro.cash100", true, 100},
        {"com.zembro.coin100", false, 0},     {"", false, 0},
        {"com.zembro.cash1000", false, 0},    {"COM.ZEMBRO.COIN1000", false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        auto credit = iap.creditFor(r.id);
        EXPECT_EQ(credit.amount, r.amount);
        // The cash flag means something only when there is an amount, so it is not compared for
        // unknown ids.
        if (r.amount) {
            EXPECT_EQ(credit.cash, r.cash);
        }
        // byProduct reports the kind through this pointer, and the value is read only when a pack
        // was found.
        PackKind kind{};
        const packs::Pack* p = packs::byProduct(r.id, &kind);
        EXPECT_EQ(p != nullptr, r.amount != 0);
        if (p) {
            EXPECT_EQ(p->amount, r.amount);
            EXPECT_EQ(kind == PackKind::Cash, r.cash);
        }
    }
}

TEST(Products, TheLocalStoreShowsEachPackWithItsPrice) {
    zb::store::LocalPurchaseService store;
    iapManager::registerProducts(store);
    // The product lookup returns a pointer, so it must be known to be set before the title and
    // price are read through it.
    ASSERT_NE(store.product("com.zembro.coin3900"), nullptr);
    EXPECT_EQ(store.product("com.zembro.coin3900")->title, "3900 Coins");
    EXPECT_EQ(store.product("com.zembro.coin3900")->price, "2.99 $");
    EXPECT_EQ(store.product("com.zembro.cash100")->title, "100 Cash");
    EXPECT_EQ(store.product("com.zembro.cash100")->price, "5.99 $");
}

// A pack cell with one outlet of each code, and one with a code of its own.
struct PackCellRig : ::testing::Test {
    zb::Engine engine;
    PackCellView* cell = nullptr;
    // Kept in the order of creation, so positions 0 to 2 are the outlets priced in Ks, 3 is the
    // one with a PurchaseButton and 4 is the one whose code the cell does not know.
    std::vector<StoreCode*> outlets;
    void SetUp() override {
        auto& canvas = zb::ui::canvas(engine);
        auto& o = zb::ui::child(canvas, "Pack");
        cell = &o.addComponent<PackCellView>();
        cell->itemPriceText = &zb::ui::text(o, "Amount", "", 30);
        for (const char* code : {"35", "28", "26", "0013", "77"}) {
            auto& b = zb::ui::button(o, std::string("Outlet") + code, "scene label");
            auto& sc = b.object().addComponent<StoreCode>();
            sc.OutletCode = code;
            // The placeholder price and label make it visible whether SetData touched an outlet.
            sc.OutletPrice = "scene price";
            sc.label = b.object().getComponentInChildren<zb::UiText>();
            // code is a plain character pointer, so it is turned into a string to compare the text
            // and not the address. Only this outlet gets a PurchaseButton, which takes the product
            // id later.
            if (std::string(code) == "0013")
                b.object().addComponent<zb::store::PurchaseButton>();
            outlets.push_back(&sc);
            cell->Purchaser_Outlets.push_back(&sc);
        }
        engine.frame(1.0f / 60);
    }
};

TEST_F(PackCellRig, FillsEachOutletByItsCode) {
    struct Case {
        PackKind kind;
        int index; // 1..6
        const char* label;
        const char* product;
        std::array<const char*, 4> prices; // 35, 28, 26, 0013
    };
    // The index counts from 1 within its kind: the third coin pack is 3900 coins and the fourth
    // cash pack is 65 cash.
    const Case cases[] = {
        {PackKind::Coins, 1, "1000", "com.zembro.coin1000", {"735", "840", "735", "0.99"}},
        {PackKind::Coins, 3, "3900", "com.zembro.coin3900", {"2940", "3360", "2940", "2.99"}},
        {PackKind::Cash, 4, "65", "com.zembro.cash65", {"4410", "5040", "4410", "3.99"}},
        {PackKind::Cash, 6, "100", "com.zembro.cash100", {"7350", "8400", "7350", "5.99"}},
    };
    // The same cell is filled four times in a row, so every case also checks that the values of
    // the previous pack are overwritten.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StorePackData d;
        d.Index = c.index;
        d.ItemPrice = c.label;
        cell->SetData(d, c.kind);
        EXPECT_EQ(cell->itemPriceText->text(), c.label);
        for (int i = 0; i < 3; ++i) {
            // OutletPrice holds the bare number and only the label adds the unit, so 735 is shown
            // as 735 Ks.
            EXPECT_EQ(outlets[std::size_t(i)]->OutletPrice, c.prices[std::size_t(i)]);
            EXPECT_EQ(outlets[std::size_t(i)]->label->text(), std::string(c.prices[std::size_t(i)]) + " Ks");
            EXPECT_EQ(outlets[std::size_t(i)]->ProductId, c.product);
        }
        EXPECT_EQ(outlets[3]->OutletPrice, c.prices[3]);
        EXPECT_EQ(outlets[3]->label->text(), std::string(c.prices[3]) + " $");
        // For this outlet the product id is checked on the PurchaseButton, while the other three
        // are checked by their own ProductId.
        EXPECT_EQ(outlets[3]->object().getComponent<zb::store::PurchaseButton>()->productId, c.product);
        // An outlet with another code keeps what the scene gave it.
        EXPECT_EQ(outlets[4]->OutletPrice, "scene price");
        EXPECT_EQ(outlets[4]->label->text(), "scene label");
    }
}

} // namespace
