/*
 * Passes a purchase outlet's texts to the PurchaseWebView on the "Main Camera" object when its
 * button is pressed. The price and product id must have been written by then, as they are read at
 * the press.
 */
#include "economy/store_code.h"

#include "economy/purchase_web_view.h"
#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/wiring.h"
#include "platform/ui/ui_text.h"

void StoreCode::onCloned(const zb::CloneMap& map) {
    label = map.remap(label);
}

void StoreCode::OpenPurchaseWeb() {
    zb::Object* camera = engine().find("Main Camera");
    // A missing camera also gives a null view, so the one check below covers both cases.
    PurchaseWebView* web = camera ? camera->getComponent<PurchaseWebView>() : nullptr;
    if (!ZB_WIRED(web, "the PurchaseWebView on \"Main Camera\""))
        return;
    web->ToviWebRequest(OutletCode, OutletCurrency, OutletPrice, PurchaseItem, ProductId);
}
