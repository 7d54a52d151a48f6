#include "app/scenes/email_start_scene.h"

#include "app/scenes/account_scene.h"
#include "app/scenes/start_dialogs.h"
#include "game/static_string.h"
#include "online/outside_endpoints.h"
#include "online/s3_manager.h"
#include "online/sign_manager.h"
#include "online/storage_signature.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

void buildEmailStartScene(zb::Engine& engine) {
    auto [screen, waiting] = zb::app::startScreen(engine);

    // The dialog: a panel with the message and its one button.
    zb::Image& box = zb::ui::panel(*screen.popups, "ResponseBox", zb::ui::theme().panel.withAlpha(1), 22);
    zb::RectTransform::of(box.object()).place({0.5f, 0.5f}, {0, -20}, {600, 280});
    zb::UiText& message = zb::ui::text(box.object(), "ResponseMessage", " ", 28);
    zb::RectTransform::of(message.object()).stretch(30, 100, 30, 30);
    zb::Button& button = zb::ui::button(box.object(), "DialogButton", " ");
    zb::RectTransform::of(button.object()).place({0.5f, 0}, {0.5f, 0}, {0, 24}, {240, 64});
    box.object().setActive(false);

    // The e-mail sign-in boxes over the start-up screen; the check starts them once the device is online.
    SignManager& sign = zb::app::buildEmailSignIn(engine);

    auto& s = zb::Settings::shared();
    S3Manager::bucketname = StaticString::AWS_S3_BucketName();
    S3Manager::AWS_S3_URL =
        zb::online::virtualHostedBase(s.get("storage.service", ""), S3Manager::bucketname);
    auto& check = engine.createObject("S3Manager").addComponent<S3Manager>();
    check.filename = s.get("storage.filename", "cfg.json");
    check.aws_access_id = s.get("storage.access_id", "");
    check.aws_secret_key = s.get("storage.secret_key", "");
    check.buildVersion = s.get("build.version", zb::online::kDefaultBuildVersion);
    check.storePage = s.get("store.page", "");
    check.LoadingTriangle = waiting.root;
    check.ResponseBox = &box.object();
    check.ResponseMessage = &message;
    check.ButtonText = button.object().getComponentInChildren<zb::UiText>(true);
    check.SignObj = &sign.object();
    button.onClick().connectForever([&check] { check.DialogButtonPress(); });
    // While the sign-in boxes are up their own back key answers; before that it asks whether to leave.
    zb::app::startBackKey(screen, [&sign] { return sign.object().activeInHierarchy(); });
}
