/*
 * Builds two independent sets of sign-in screens: the account scene around BeKing, and the e-mail
 * boxes around SignManager. A screen is a full-size outer object, which is switched on and off,
 * holding a card with the fields; the cards start hidden. In the account scene the callbacks here
 * pass typed text to the screen's component and switch between screens themselves, whereas
 * SignManager gets pointers to its fields and boxes and does the switching. The callbacks capture
 * references to objects the engine holds, not to locals, so they stay valid after the builders
 * return for as long as those objects live.
 */
#include "app/scenes/account_scene.h"

#include "app/art/art_paths.h"
#include "app/scenes/menu_kit.h"
#include "online/be_king.h"
#include "online/fab_manager.h"
#include "online/internet_controller.h"
#include "online/playfab_manager.h"
#include "online/sign_manager.h"
#include "online/ui_create_account.h"
#include "online/ui_device_log_in.h"
#include "online/ui_sign_in.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

namespace zb::app {
namespace kit = menu_kit;

namespace {

// The y offset counts from the top edge of the canvas, so a negative value moves the logo down. It
// takes no raycasts and so does not catch touches meant for something else.
void logo(Object& c, float y) {
    Image& l = ui::image(c, "Logo", kit::picture(art::menuPicturePath("logo")));
    RectTransform::of(l.object()).place({0.5f, 1}, {0.5f, 0.5f}, {0, y}, {440, 138});
    l.setRaycastTarget(false);
}

// Makes an empty, hidden line for a sign-in error; whoever gets the reference sets the text and
// switches the object on.
UiText& errorLine(Object& parent, Vec2 pos) {
    UiText& t = kit::label(parent, "ErrorText", "", 20, {0.5f, 0.5f}, pos, {520, 50},
                           Color::rgba8(255, 120, 110), true);
    // The style is a copy, so wrapping takes effect only once it is set back. It lets a long
    // message use more than one line of the 520 wide box.
    TextStyle s = t.style();
    s.wrap = true;
    t.setStyle(s);
    t.object().setActive(false);
    return t;
}

// A screen of its own: a card over the backdrop, hidden until chosen.
Object& screenCard(Object& c, const std::string& name, const std::string& title, float height) {
    // The outer object is what callers show and hide; they reach it through parent() of the box
    // returned.
    Object& o = ui::child(c, name);
    RectTransform::of(o).stretch();
    // Tall cards rise so that they stay on the screen.
    float centre = height > 560 ? -70 + (height - 560) / 2 : -70;
    // For heights above 560 the rise keeps the lower edge at -350: a 590 card is centred at -70 +
    // 15 = -55 and ends at -55 - 295 = -350, where it would reach -365 without the rise. A 500
    // card stays at -70 and ends at -320.
    Image& box = kit::card(o, "Window", {0.5f, 0.5f}, {0, centre}, {600, height}, kit::kCard.withAlpha(1));
    kit::label(box.object(), "Title", title, 32, {0.5f, 1}, {0, -40}, {540, 44}, kit::kGold, true);
    o.setActive(false);
    return box.object();
}

// Adds the exit question and the back key to the pop-up layer. `before` gets the key first: it
// returns true when it has dealt with the press itself, and false to let the exit question open.
void exitKeys(Engine& e, Object& layer, std::function<bool()> before) {
    auto& exit =
        kit::messageWindow(layer, "exit", "Leave the game?", "You can sign in next time.", "LEAVE", "STAY");
    exit.onConfirm().connectForever([&e] { e.quit(); });
    auto& back = layer.addComponent<kit::BackKey>();
    back.before = std::move(before);
    // Instance is read when the key is pressed, not while the scene is being built, and the window
    // is found by its id "exit".
    back.onBack = [] { PopupManager::Instance->show("exit"); };
}

} // namespace

// The order of building follows the pointers: the waiting screen comes before the screens that
// store it, and the option buttons come last because their callbacks need the sign-in, creation
// and device components.
void buildAccountScene(Engine& e) {
    Object& backend = e.createObject("Backend");
    backend.addComponent<InternetController>();
    backend.addComponent<FabManager>();
    Object& c = kit::screen(e, "AccountCanvas");
    logo(c, -100);
    auto& king = c.addComponent<BeKing>();

    // The choices.
    Object& options = ui::child(c, "Options");
    RectTransform::of(options).stretch();
    Image& box = kit::card(options, "Window", {0.5f, 0.5f}, {0, -80}, {520, 400});
    Object& b = box.object();
    kit::label(b, "Title", "WELCOME", 32, {0.5f, 1}, {0, -40}, {460, 44}, kit::kGold, true);
    // The error line sits inside the options card, so it can be seen only while the options are
    // active.
    king.optionsMessage = &errorLine(b, {0, 118});
    king.options = &options;
    options.setActive(false);

    // One waiting screen is shared by BeKing, the sign-in and creation screens and the device
    // sign-in, so whichever of them hides it hides it for the others too.
    Object& waiting = kit::waitingScreen(c, "LodingTriangle", "Signing in...");
    king.lodingtriangle = &waiting;

    // The user-name sign-in screen.
    Object& signInBox = screenCard(c, "SignInCanvas", "SIGN IN", 420);
    // The component sits on the outer object, so signIn.object() is the whole screen and switching
    // it hides the card with it.
    auto& signIn = signInBox.parent()->addComponent<UISignIn>();
    signIn.canvas = signInBox.parent();
    signIn.loadingcanvas = &waiting;
    InputField& name = kit::field(signInBox, "Username", "User name", "Your user name", {0, 70});
    name.onValueChanged().connectForever([&signIn](const std::string& t) { signIn.UpdateUsername(t); });
    InputField& pass = kit::field(signInBox, "Password", "Password", "Your password", {0, -30},
                                  int(InputContentType::Password));
    pass.onValueChanged().connectForever([&signIn](const std::string& t) { signIn.UpdatePassword(t); });
    // Submitting the password field does the same as the button. The text passed is ignored
    // because onValueChanged has already handed over the edits.
    pass.onSubmit().connectForever([&signIn](const std::string&) { signIn.SignIn(); });
    signIn.errorText = &errorLine(signInBox, {0, -88});
    kit::button(signInBox, "SignIn", "SIGN IN", {0.5f, 0}, {110, 44}, {200, 60}, kit::kGreen,
                [&signIn] { signIn.SignIn(); });
    kit::button(signInBox, "Back", "BACK", {0.5f, 0}, {-110, 44}, {200, 60}, kit::kQuiet,
                [&options, &signIn] {
                    // The two flags are changed together, so that the screen and the options are
                    // not shown on top of each other. The callback leaves the typed text in the
                    // fields.
                    signIn.object().setActive(false);
                    options.setActive(true);
                });

    // The account creation screen.
    Object& createBox = screenCard(c, "CreateAccountCanvas", "CREATE ACCOUNT", 500);
    // Wired like the sign-in screen: component on the outer object, shared waiting screen, text
    // handed over on each change.
    auto& create = createBox.parent()->addComponent<UICreateAccount>();
    create.canvas = createBox.parent();
    create.loadingcanvas = &waiting;
    InputField& newName =
        kit::field(createBox, "Username", "User name", "3 to 20 letters or digits", {0, 120});
    newName.onValueChanged().connectForever([&create](const std::string& t) { create.UpdateUsername(t); });
    InputField& mail = kit::field(createBox, "Email", "E-mail", "you@example.com", {0, 30},
                                  int(InputContentType::EmailAddress));
    mail.onValueChanged().connectForever([&create](const std::string& t) { create.UpdateEmailAddress(t); });
    InputField& newPass = kit::field(createBox, "Password", "Password", "8+ with A-Z, a-z and 0-9", {0, -60},
                                     int(InputContentType::Password));
    newPass.onValueChanged().connectForever([&create](const std::string& t) { create.UpdatePassword(t); });
    create.errorText = &errorLine(createBox, {0, -122});
    kit::button(createBox, "Create", "CREATE", {0.5f, 0}, {110, 40}, {200, 60}, kit::kGreen,
                [&create] { create.CreateAcount(); });
    kit::button(createBox, "Back", "BACK", {0.5f, 0}, {-110, 40}, {200, 60}, kit::kQuiet,
                [&options, &create] {
                    create.object().setActive(false);
                    options.setActive(true);
                });

    Object& layer = kit::popupLayer(e);
    // The returned window is not kept here; its id is the handle for opening it.
    kit::messageWindow(layer, "nointernet", "No connection",
                       "Check your internet connection. We will try again.", "TRY AGAIN");
    // The device sign-in pop-up: shown with the reason when the device sign-in is refused.
    ModalWindow& device =
        kit::messageWindow(layer, "devicelogin", "Guest sign-in failed", "", "TRY AGAIN", "CLOSE");
    // Has an object of its own under the canvas, so it stays active when the options card or the
    // pop-up is switched off.
    auto& deviceLogIn = ui::child(c, "DeviceLogIn").addComponent<UIDeviceLogIn>();
    deviceLogIn.popup = device.object().getComponent<PopupWindow>();
    deviceLogIn.loadingcanvas = &waiting;
    deviceLogIn.errortext = device.descriptionTextComponent();
    // Trying again runs the same SignIn as the guest button below.
    device.onConfirm().connectForever([&deviceLogIn] { deviceLogIn.SignIn(); });

    // The options card was made early, but its buttons are added only now, when the components
    // they capture exist.
    kit::button(b, "SignIn", "SIGN IN", {0.5f, 0.5f}, {0, 60}, {360, 64}, kit::kGreen, [&options, &signIn] {
        options.setActive(false);
        signIn.object().setActive(true);
    });
    kit::button(b, "Create", "CREATE ACCOUNT", {0.5f, 0.5f}, {0, -16}, {360, 64}, kit::kBlue,
                [&options, &create] {
                    options.setActive(false);
                    create.object().setActive(true);
                });
    kit::button(b, "Guest", "PLAY AS GUEST", {0.5f, 0.5f}, {0, -92}, {360, 64}, kit::kGold,
                [&deviceLogIn] { deviceLogIn.SignIn(); });
    kit::button(
        b, "Leave", "LEAVE", {0.5f, 0}, {0, 30}, {200, 50}, kit::kQuiet, [&king] { king.LeaveGame(); }, 20);

    // Back on an open sign-in or creation screen returns to the options. While that screen is
    // waiting for an answer it is left alone and the result is false, so the exit question opens
    // instead; the same happens when neither screen is active.
    exitKeys(e, layer, [&options, &signIn, &create] {
        // The pointers are brought to one type to fit in one list. The cast back to SignInScreen
        // holds only for types derived from it, so a further screen added here must derive from it
        // too.
        for (Component* screen : {static_cast<Component*>(&signIn), static_cast<Component*>(&create)})
            if (screen->object().activeSelf() && !static_cast<SignInScreen*>(screen)->waiting()) {
                screen->object().setActive(false);
                options.setActive(true);
                return true;
            }
        return false;
    });
}

// Builds the log-in, register and reset boxes and fills in SignManager's pointers before returning
// it. As the boxes start hidden, the caller has to set the sign-in going before one of them is
// seen.
SignManager& buildEmailSignIn(Engine& e) {
    Object& c = kit::screen(e, "EmailAccountCanvas", 5, false);
    auto& sign = c.addComponent<SignManager>();

    // Makes a hidden plate with an empty text in it and returns the plate, so switching it on or
    // off takes the text along. The explicit reference return type is needed: without it the
    // lambda would return by value, and the callers keep the address.
    auto message = [](Object& box, float y) -> Object& {
        Image& plate = ui::panel(box, "Message", Color(0, 1, 0, 1), 12);
        RectTransform::of(plate.object()).place({0.5f, 0.5f}, {0, y}, {520, 44});
        UiText& t =
            ui::text(plate.object(), "Text", "", 20, TextAlign::MiddleCenter, Color::rgba8(12, 18, 30));
        t.setBold(true);
        plate.object().setActive(false);
        return plate.object();
    };

    // Log in.
    Object& login = screenCard(c, "LoginBox", "LOG IN", 460);
    // The manager gets the outer object, so showing or hiding LoginBox covers the whole screen and
    // not just the card.
    sign.LoginBox = login.parent();
    sign.loginEmail = &kit::field(login, "LoginEmail", "E-mail", "you@example.com", {0, 90},
                                  int(InputContentType::EmailAddress));
    sign.loginPassword = &kit::field(login, "LoginPassword", "Password", "Your password", {0, 0},
                                     int(InputContentType::Password));
    sign.LogINMessageText = &message(login, -62);
    sign.LoginButton = &kit::button(login, "LoginButton", "LOG IN", {0.5f, 0}, {0, 100}, {260, 60},
                                    kit::kGreen, [&sign] { sign.LoginWithEmailAccount(); });
    // These callbacks only tell the manager what was asked for; unlike in the account scene, no
    // active flag is changed here.
    sign.ForgetYourPassword = &kit::button(
        login, "ForgetYourPassword", "Forgot password?", {0.5f, 0}, {-140, 34}, {250, 46}, kit::kQuiet,
        [&sign] { sign.ShowResetBox(); }, 18);
    sign.RegisterNewAccount = &kit::button(
        login, "RegisterNewAccount", "New account", {0.5f, 0}, {140, 34}, {250, 46}, kit::kBlue,
        [&sign] { sign.HideLoginBox(); }, 18);

    // Register.
    Object& reg = screenCard(c, "RegisterBox", "NEW ACCOUNT", 590);
    // At a height of 590 this is the one card tall enough to be raised by screenCard.
    sign.RegisterBox = reg.parent();
    sign.registerNickname = &kit::field(reg, "Nickname", "Nickname", "How others see you", {0, 178});
    sign.regiterEmail = &kit::field(reg, "RegisterEmail", "E-mail", "you@example.com", {0, 94},
                                    int(InputContentType::EmailAddress));
    sign.registerPassword = &kit::field(reg, "RegisterPassword", "Password", "8+ with A-Z, a-z and 0-9",
                                        {0, 6}, int(InputContentType::Password));
    sign.registerconfirmPassword = &kit::field(reg, "ConfirmPassword", "Confirm password", "The same again",
                                               {0, -76}, int(InputContentType::Password));
    sign.RegMessageText = &message(reg, -146);
    sign.RegisterButton = &kit::button(reg, "RegisterButton", "REGISTER", {0.5f, 0}, {110, 36}, {200, 56},
                                       kit::kGreen, [&sign] { sign.RegisterNewAccountWithID(); });
    kit::button(reg, "Back", "BACK", {0.5f, 0}, {-110, 36}, {200, 56}, kit::kQuiet,
                [&sign] { sign.ShowLoginBox(); });

    // Reset.
    Object& reset = screenCard(c, "ResetBox", "RESET PASSWORD", 380);
    sign.ResetBox = reset.parent();
    sign.resetEmail = &kit::field(reset, "ResetEmail", "E-mail", "you@example.com", {0, 50},
                                  int(InputContentType::EmailAddress));
    sign.ResetPassMessageText = &message(reset, -20);
    kit::button(reset, "Send", "SEND", {0.5f, 0}, {110, 40}, {200, 56}, kit::kGreen,
                [&sign] { sign.resetPassword(); });
    kit::button(reset, "Back", "BACK", {0.5f, 0}, {-110, 40}, {200, 56}, kit::kQuiet,
                [&sign] { sign.HideResetBox(); });

    // The back key leaves the register and reset boxes for the log-in box.
    auto& back = c.addComponent<kit::BackKey>();
    // Asks the manager for the log-in box, so that it stays in charge of which box is open. With
    // neither box active the result is false and the key goes on to the exit question.
    back.before = [&sign] {
        if (sign.RegisterBox->activeSelf() || sign.ResetBox->activeSelf()) {
            sign.ShowLoginBox();
            return true;
        }
        return false;
    };
    auto& exit =
        kit::messageWindow(c, "exit", "Leave the game?", "You can sign in next time.", "LEAVE", "STAY");
    exit.onConfirm().connectForever([&e] { e.quit(); });
    // A second press closes the question again. The window is held by reference, so no
    // PopupManager lookup is needed on this canvas.
    back.onBack = [&exit] {
        if (exit.isOpen())
            exit.close();
        else
            exit.open();
    };
    return sign;
}

} // namespace zb::app
