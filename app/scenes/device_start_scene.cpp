/*
 * Builds the start-up screen and hands its parts to one Outout component, which is the centre of
 * the wiring. Settings give that component its values, each with a default for a missing key, and
 * it also receives the two dialogs, the waiting symbol and the status text. Control comes back
 * through the dialogs: their confirm and cancel signals, and the back key, call methods of the
 * same component.
 */
#include "app/scenes/device_start_scene.h"

#include "app/scenes/start_dialogs.h"
#include "online/outout.h"
#include "online/outside_endpoints.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"

void buildDeviceStartScene(zb::Engine& engine) {
    auto [screen, waiting] = zb::app::startScreen(engine);

    auto& errorDialog = zb::app::startDialog(screen, "servererror", "ZEMBRO", "RETRY", "QUIT");
    auto& updateDialog = zb::app::startDialog(screen, "serverupdate", "NEW VERSION", "UPDATE", "QUIT");

    auto& s = zb::Settings::shared();
    auto& check = engine.createObject("Outout").addComponent<Outout>();
    check.virtualhost = s.get("startup.virtualhost", "");
    check.hc_ao = s.getInt("startup.hc_ao", zb::online::kDefaultShift);
    check.apk = s.get("startup.api_key", "");
    check.buildVersion = s.get("build.version", zb::online::kDefaultBuildVersion);
    check.storePage = s.get("store.page", "");
    check.serverErrormessage = &errorDialog;
    check.serverUpdatemessage = &updateDialog;
    check.LoadingTriangle = waiting.root;
    check.statusText = waiting.status;

    // A dialog without a retry keeps its one button in the middle.
    if (auto* window = errorDialog.object().getComponent<zb::PopupWindow>())
        window->onShown().connectForever([&errorDialog] {
            // This runs each time the window is shown, so it follows the confirm button's state at
            // that moment. With two buttons the 200 wide cancel button is centred at -110 and
            // spans -210 to -10; alone it moves to 0.
            zb::Button* cancel = errorDialog.cancelButton();
            bool alone = !errorDialog.confirmButton()->object().activeSelf();
            zb::RectTransform::of(cancel->object())
                .place({0.5f, 0}, {0.5f, 0}, {alone ? 0.0f : -110.0f, 22}, {200, 60});
        });
    errorDialog.onConfirm().connectForever([&check] { check.Repress(); });
    errorDialog.onCancel().connectForever([&check] { check.Cancle(); });
    updateDialog.onConfirm().connectForever([&check] { check.OpenPlayStore(); });
    updateDialog.onCancel().connectForever([&check] { check.Cancle(); });
    // Escape answers an error or update dialog as its QUIT does; otherwise it asks whether to leave.
    zb::app::startBackKey(screen, [&check, &errorDialog, &updateDialog] {
        // False leaves the key unanswered here, so the screen's own question about leaving
        // follows; true uses the key up.
        if (!errorDialog.isOpen() && !updateDialog.isOpen())
            return false;
        check.Cancle();
        return true;
    });
}
