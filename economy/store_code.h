#pragma once
// One purchase outlet of a pack cell: a carrier channel ("35", "28", "26") whose button starts a carrier
// purchase, or the platform store ("0013"), whose button carries a platform purchase button instead.
#include "platform/core/component.h"

#include <string>

namespace zb {
class UiText;
}

class StoreCode : public zb::Component {
public:
    std::string OutletName;
    std::string OutletCode;
    std::string OutletCurrency;
    std::string OutletPrice; // written by the pack cell
    std::string PurchaseItem;
    std::string ProductId; // the pack's product id, written by the pack cell (the order names it)
    // The scene may leave PurchaseItem to the pack cell, which then names the pack ("1000 Coins").
    bool itemFromPack = false;
    zb::UiText* label = nullptr; // the price label (the button's second child)

    // The carrier button's action: starts the web purchase of the "Main Camera" object.
    void OpenPurchaseWeb();

    void onCloned(const zb::CloneMap& map) override;
};
