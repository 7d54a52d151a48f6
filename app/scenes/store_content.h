#pragma once
// The store's content as the scenes mount it: the cue store with its sub-tabs and lists, the coin and cash
// pack lists, the shop with its three tabs, the purchase plumbing (platform store products, the carrier
// purchase on "Main Camera" with its panel) and the store's pop-ups. Used by the Store scene, the main
// menu's store canvas and the lobby's cue store and shop.
#include "economy/chest_time.h"
#include "platform/core/math.h"

#include <functional>
#include <string>

namespace zb {
class Engine;
class Object;
class UiText;
} // namespace zb
class UICuestore;
class PackCellController;
class PurchaseWebView;
class ZembroShop;
class FreeCoinsTime;

namespace zb::app {

// `parent` is filled (its rectangle is the content's); sizes are in canvas pixels.
UICuestore& buildCueStore(Object& parent, Vec2 size);
PackCellController& buildPackList(Object& parent, bool cash, Vec2 size);
// Three tabs over the cue store and the two pack lists; it opens on the coin tab.
ZembroShop& buildShop(Object& parent, Vec2 size);

// iapManager, the carrier purchase on "Main Camera" and its panel (under `overlay`, over everything).
PurchaseWebView& buildPurchasePlumbing(Engine& engine, Object& overlay);
// "notenoughcoins", "notenoughcash", "purchasefailed" under a pop-up manager's object.
void buildStorePopups(Object& popupLayer, UICuestore* cueStore);

// The scene's own dialogs for the reward chest: what opens the loot box and the cash-time exchange (their
// buttons claim through the chest).
struct ChestDialogs {
    std::function<void()> showLootBox, showExchange;
};
// What the player is told at the end of a claim.
std::string chestClaimMessage(ChestTime::ClaimResult result);

// The reward chest under `parent`: the chest button, its timer and the skip offer, stacked in the top 250
// pixels of a 310-wide column, or side by side in a 410 x 144 card (`compact`); the loot box and the
// cash-time exchange under `popups`, unless the scene has `dialogs` of its own.
ChestTime& buildChest(Object& parent, Object& popups, bool compact = false,
                      const ChestDialogs* dialogs = nullptr);

// Where the free gift's pieces go, on a full-screen parent (anchor, position, size; canvas pixels).
struct GiftLayout {
    struct Place {
        Vec2 anchor, position, size;
    };
    Place button, timer;
    Vec2 flightFrom, flightTo; // the coin flight, from the lower-left corner
};
// The free-coins gift on `screen`: its button with the badge, its timer, the coin flight, and the gift
// and no-internet pop-ups under `popups`.
FreeCoinsTime& buildFreeGift(Object& screen, Object& popups, const GiftLayout& layout);

// The main menu's and the lobby's store content.
void installStoreContent();

} // namespace zb::app
