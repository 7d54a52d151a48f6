/*
 * Fills a pack cell and routes its buttons. SetData writes label, prices and product ids into the
 * outlets, and connectOutlets hooks up the taps once per cell. A tap on the header changes the
 * state in the list view, from which the cell then reads whether to show its outlets. Platform
 * purchases go to iapManager, other outlets open their web purchase.
 */
#include "economy/pack_cell_view.h"

#include "economy/iap_manager.h"
#include "economy/store_code.h"
#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/store/purchase_button.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"

void PackCellView::onCloned(const zb::CloneMap& map) {
    itemPriceText = map.remap(itemPriceText);
    expandButton = map.remap(expandButton);
    outletsPanel = map.remap(outletsPanel);
    for (auto*& outlet : Purchaser_Outlets)
        outlet = map.remap(outlet);
    // The references now point at the clone's own objects, so its buttons need connections of
    // their own even if the template was already connected.
    connected_ = false;
}

void PackCellView::awake() {
    connectOutlets();
}

void PackCellView::connectOutlets() {
    // Both awake and SetData call this, in whichever order they come. A second connection would
    // toggle the cell twice per tap, leaving it as it was.
    if (connected_)
        return;
    connected_ = true;
    if (expandButton)
        keepConnected(expandButton->onClick().connect([this] {
            if (!listView())
                return;
            listView()->toggleExpanded(dataIndex());
            _data.isExpanded = listView()->isExpanded(dataIndex());
            refreshCellView();
        }));
    for (StoreCode* outlet : Purchaser_Outlets) {
        if (!outlet)
            continue;
        auto* button = outlet->object().getComponent<zb::Button>();
        // A platform purchase button takes precedence: its outlet gets the complete and failed
        // handlers and no click handler for the web purchase.
        if (auto* platform = outlet->object().getComponent<zb::store::PurchaseButton>()) {
            keepConnected(platform->onPurchaseComplete().connect([](const zb::store::Product& p) {
                // Instance is read when the purchase ends, not when the button is connected, so
                // the handler uses whichever iapManager is current then.
                if (iapManager::Instance)
                    iapManager::Instance->OnPurchaseComplete(p);
            }));
            keepConnected(platform->onPurchaseFailed().connect(
                [](const zb::store::Product& p, zb::store::PurchaseFailureReason reason) {
                    if (iapManager::Instance)
                        iapManager::Instance->OnPurchaseFailed(p, reason);
                }));
        } else if (button) {
            keepConnected(button->onClick().connect([outlet] { outlet->OpenPurchaseWeb(); }));
        }
    }
}

void PackCellView::SetData(const StorePackData& data, PackKind packKind) {
    connectOutlets();
    _data = data;
    kind = packKind;
    if (itemPriceText)
        itemPriceText->setText(data.ItemPrice);
    // Index must be 1 or more: the pack tables count from 0, so Index 3 reads slot 2.
    int listIndex = data.Index - 1;
    const auto& pack = packs::pack(packKind, listIndex);
    for (StoreCode* outlet : Purchaser_Outlets) {
        if (!outlet)
            continue;
        std::string price = packs::outletPrice(outlet->OutletCode, listIndex);
        if (price.empty())
            continue; // not one of the four codes: left as the scene set it
        outlet->OutletPrice = price;
        outlet->ProductId = pack.productId;
        if (outlet->itemFromPack)
            outlet->PurchaseItem =
                std::string(pack.label) + (packKind == PackKind::Cash ? " Cash" : " Coins");
        // The purchase button holds its own product id, so it must be given the same one as the
        // outlet, or the tap would buy another pack than the cell shows.
        if (outlet->OutletCode == packs::kPlatformStoreOutlet)
            if (auto* platform = outlet->object().getComponent<zb::store::PurchaseButton>())
                platform->productId = pack.productId;
        if (outlet->label)
            outlet->label->setText(packs::outletLabel(outlet->OutletCode, price));
    }
    refreshCellView();
}

void PackCellView::refreshCellView() {
    // Asks the list rather than _data.isExpanded, so the panel follows the list's state; a cell
    // without a list counts as collapsed.
    bool expanded = listView() && listView()->isExpanded(dataIndex());
    if (outletsPanel)
        outletsPanel->setActive(expanded);
}
