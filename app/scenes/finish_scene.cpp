/*
 * Builds the result screen on top of the shared versus screen and hands its widgets to one
 * FinishEveV2 component on the canvas. The versus screen supplies the names, pictures and title,
 * while the banners, prize, message and two buttons are made here. The banners and the message
 * start hidden. Button presses and the back key both end in methods of that component, and
 * FinishBackKey also moves the menu button once, at its start.
 */
#include "app/scenes/finish_scene.h"

#include "app/art/art_paths.h"
#include "app/scenes/menu_kit.h"
#include "app/scenes/versus_screen.h"
#include "match/finish_eve_v2.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/render/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

using zb::Color;
using zb::Vec2;
using zb::Vec3;
namespace kit = zb::app::menu_kit;

// ---------------------------------------------------------------------------------------------------
// Scene values of "5.Finish" (pixels of the 1280 x 720 canvas).
// ---------------------------------------------------------------------------------------------------
namespace {
constexpr std::int32_t kHighscoreBase = 0;
constexpr float kSideX = 300;
constexpr Vec2 kBannerSize{250, 58};
constexpr float kBannerY = 184;
constexpr Color kBanner = Color::rgba8(226, 160, 30);
constexpr Vec2 kButtonSize{230, 62};
constexpr float kButtonsY = -286;
constexpr float kPrizeY = -180;
} // namespace

namespace {

// "WINNER" over a player's avatar; its "WinnerText" state drops it in and then pulses.
zb::Object& winnerBanner(zb::Object& canvas, const char* name, float x) {
    auto& banner = zb::ui::panel(canvas, name, kBanner, 18);
    zb::RectTransform::of(banner.object()).place({0.5f, 0.5f}, {x, kBannerY}, kBannerSize);
    auto& t = zb::ui::text(banner.object(), "Text", "WINNER", 32, zb::TextAlign::MiddleCenter,
                           Color::rgba8(40, 24, 6));
    t.setBold(true);
    zb::RectTransform::of(t.object()).stretch();
    auto& animator = banner.object().addComponent<zb::Animator>();
    zb::AnimatorState drop;
    drop.name = "WinnerText";
    // The drop lasts 0.6 seconds: the scale grows from 0.2 to 1.08 at 0.45, then settles at 1,
    // while the alpha is already full at 0.25.
    drop.length = 0.6f;
    // The next state is found by its name, so this string must equal the name of the pulse state
    // below.
    drop.next = "WinnerPulse";
    drop.scale = {
        {0, Vec3{0.2f, 0.2f, 1}}, {0.45f, Vec3{1.08f, 1.08f, 1}, zb::Ease::OutBack}, {0.6f, Vec3{1, 1, 1}}};
    drop.alpha = {{0, 0}, {0.25f, 1}};
    animator.addState(drop);
    zb::AnimatorState pulse;
    pulse.name = "WinnerPulse";
    pulse.length = 1.4f;
    pulse.loop = true;
    // The pulse begins and ends at scale 1, which is also where the drop ends, so neither the
    // change of state nor the loop makes a visible jump.
    pulse.scale = {{0, Vec3{1, 1, 1}},
                   {0.7f, Vec3{1.06f, 1.06f, 1}, zb::Ease::InOutQuad},
                   {1.4f, Vec3{1, 1, 1}, zb::Ease::InOutQuad}};
    animator.addState(pulse);
    // The banner is handed back inactive, so neither side looks like the winner until its object
    // is switched on.
    banner.object().setActive(false);
    return banner.object();
}

// Escape leads to the menu, as the menu button does; without a rematch on offer the menu button
// stands alone in the middle.
class FinishBackKey : public zb::Component {
public:
    // Both pointers are filled in by buildFinishScene after the component is added; start and
    // update check them before use.
    FinishEveV2* finish = nullptr;
    zb::Object* menuButton = nullptr;

protected:
    void start() override {
        // This is looked at once only. A rematch button that is hidden later leaves the menu
        // button at its place left of the middle.
        if (finish && finish->rematchButton && !finish->rematchButton->activeSelf() && menuButton)
            zb::RectTransform::of(*menuButton).place({0.5f, 0.5f}, {0, kButtonsY}, kButtonSize);
    }
    void update() override {
        // Without an input system the key is simply not answered, and the menu button remains the
        // way out.
        auto* input = engine().system<zb::InputSystem>();
        if (input && input->backPressed() && finish)
            finish->loadMenuScene();
    }
};

} // namespace

void buildFinishScene(zb::Engine& e) {
    VersusScreen v = buildVersusScreen(e, "MATCH OVER");
    zb::Object& canvas = *v.canvas;
    auto& finish = canvas.addComponent<FinishEveV2>();
    finish.highscore = kHighscoreBase;
    finish.myImage = v.myImage;
    finish.oppoImage = v.oppoImage;
    finish.myName = v.myName;
    finish.oppoText = v.oppoName;
    // The player's own banner goes to the left at -300 and the opponent's to the right at 300,
    // both measured from the middle of the canvas.
    finish.myWinnerObject = &winnerBanner(canvas, "myWinnerObject", -kSideX);
    finish.opponentWinnerObject = &winnerBanner(canvas, "opponentWinnerObject", kSideX);

    auto& prizeLabel = zb::ui::text(canvas, "PrizeLabel", "WINNER'S PRIZE", 22, zb::TextAlign::MiddleCenter,
                                    zb::ui::theme().dimText);
    zb::RectTransform::of(prizeLabel.object()).place({0.5f, 0.5f}, {0, kPrizeY + 40}, {400, 30});
    auto& coin = zb::ui::image(canvas, "PrizeCoin", zb::Resources::load(zb::art::kCoinIconPath));
    zb::RectTransform::of(coin.object()).place({0.5f, 0.5f}, {-30, kPrizeY}, {46, 46});
    auto& prize =
        zb::ui::text(canvas, "prizeText", "", 44, zb::TextAlign::MiddleLeft, zb::ui::theme().accent);
    prize.setBold(true);
    // The amount is left aligned so that it grows away from the coin. Its box spans 78 - 75 = 3 to
    // 153 and the coin ends at -30 + 23 = -7, which leaves a gap of 10 whatever the number of
    // digits.
    zb::RectTransform::of(prize.object()).place({0.5f, 0.5f}, {78, kPrizeY}, {150, 56});
    finish.prizeText = &prize;

    auto& message =
        zb::ui::text(canvas, "messageText", "", 24, zb::TextAlign::MiddleCenter, Color::rgba8(255, 150, 150));
    zb::RectTransform::of(message.object()).place({0.5f, 0}, {0, 118}, {700, 34});
    message.object().setActive(false);
    finish.messageText = &message;

    // The menus' pills: the way back quiet, the rematch green.
    auto& menu = kit::button(canvas, "MenuButton", "MENU", {0.5f, 0.5f}, {-140, kButtonsY}, kButtonSize,
                             kit::kQuiet, [&finish] { finish.loadMenuScene(); });
    // With buttons 230 wide centred at -140 and 140, the gap runs from -25 to 25. A wider
    // kButtonSize has to be matched by a larger offset.
    auto& rematch = kit::button(canvas, "rematchButton", "REMATCH", {0.5f, 0.5f}, {140, kButtonsY},
                                kButtonSize, kit::kGreen, [&finish] { finish.Rematch(); });
    finish.rematchButton = &rematch.object();

    auto& keys = canvas.addComponent<FinishBackKey>();
    keys.finish = &finish;
    keys.menuButton = &menu.object();
    // The heading, first drawn as "MATCH OVER", doubles as the result text, so the component
    // writes to the existing title and needs no second label.
    finish.resultText = v.title;
}
