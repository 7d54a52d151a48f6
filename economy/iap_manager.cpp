/*
 * Links platform-store products to the player's balance. On awake the packs are registered for
 * sale; when a purchase is confirmed, its product id is looked up in creditFor and the amount goes
 * to FabManager as coins or cash. Pack cells reach these handlers through the shared Instance,
 * which is claimed on awake and released on destroy.
 */
#include "economy/iap_manager.h"

#include "economy/store_pack_data.h"
#include "game/gamstate.h"
#include "online/fab_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

void iapManager::awake() {
    claimInstance();
    registerProducts(zb::store::PurchaseService::shared());
}

void iapManager::onDestroy() {
    releaseInstance();
}

// The ids registered here come from the pack table, while creditFor compares with this class's own
// fields. The two must agree, or a confirmed purchase would find no credit.
void iapManager::registerProducts(zb::store::PurchaseService& service) {
    for (PackKind kind : {PackKind::Coins, PackKind::Cash})
        for (int i = 0; i < packs::kCount; ++i) {
            const auto& p = packs::pack(kind, i);
            std::string title = std::string(p.label) + (kind == PackKind::Coins ? " Coins" : " Cash");
            // The price depends on the slot alone, so the coin pack and the cash pack in the same
            // slot cost the same.
            std::string price = packs::outletLabel(packs::kPlatformStoreOutlet,
                                                   packs::outletPrice(packs::kPlatformStoreOutlet, i));
            service.registerProduct({p.productId, title, price});
        }
}

// Needs an exact match of the whole id. The id in cash45, for example, gives {true, 45}; an
// unknown id gives the default with amount 0.
iapManager::Credit iapManager::creditFor(const std::string& id) const {
    const std::pair<const std::string*, int> coins[] = {{&coin1000, 1000}, {&coin2000, 2000},
                                                        {&coin3900, 3900}, {&coin5900, 5900},
                                                        {&coin7000, 7000}, {&coin9000, 9000}};
    const std::pair<const std::string*, int> cash[] = {{&cash10, 10}, {&cash20, 20}, {&cash45, 45},
                                                       {&cash65, 65}, {&cash80, 80}, {&cash100, 100}};
    for (auto [productId, amount] : coins)
        if (id == *productId)
            return {false, amount};
    for (auto [productId, amount] : cash)
        if (id == *productId)
            return {true, amount};
    return {};
}

void iapManager::OnPurchaseComplete(const zb::store::Product& product) {
    Credit credit = creditFor(product.id);
    // Amount 0 marks an id that is not one of the packs, so the balance is left alone.
    if (credit.amount == 0)
        return;
    FabManager* fab = FabManager::Instance;
    if (!fab) {
        zb::log::error("iapManager: no FabManager to credit " + product.id);
        return;
    }
    if (credit.cash)
        fab->UpdateCash(credit.amount, gamstate::ready);
    else
        fab->UpdateCoins(credit.amount, gamstate::ready);
}

void iapManager::OnPurchaseFailed(const zb::store::Product& product,
                                  zb::store::PurchaseFailureReason reason) {
    zb::log::info(product.id + " Failure Reason " + zb::store::reasonName(reason));
}

// The menu object is looked up by name at each call; without one nothing happens.
void iapManager::ShowMainMenu() {
    if (zb::Object* master = engine().find("MenuMaster"))
        master->sendMessage("ShowMainMenu");
}
