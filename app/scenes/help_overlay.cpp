/*
 * Builds the help card over a table and decides when it comes and goes. addHelpOverlay lays out
 * the texts under a backdrop and gives that backdrop to a HelpOverlay component on the canvas. The
 * component shows it at start on a first visit, toggles it on F1 and hides it on other input. The
 * first visit is remembered in the preferences under a key for each kind of table, and that key
 * must be set before start runs.
 */
#include "app/scenes/help_overlay.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/core/settings.h"
#include "platform/input/input_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_text.h"

namespace {

// What to do, in the order a new player needs it.
const char* kSoloGoal = "Empty your hand of cards before the clock runs out, then pot a joker ball.\n"
                        "Pot the ball of a card you hold and that card is struck from your hand.\n"
                        "Your first good pot turns your joker card face up: only then may you pot jokers.\n"
                        "The clock runs while balls roll. Jokers potted add to your prize.";
const char* kTwoPlayerGoal =
    "Take turns with your opponent: the first to empty their hand wins.\n"
    "Pot the ball of a card you hold and that card is struck from every hand.\n"
    "Your first good pot turns your joker card face up: only then may you pot jokers.\n"
    "Each turn has a clock; pot a ball of your hand to keep the turn.";
const char* kRules =
    "Fouls give a red card and an extra card: hitting no ball, potting the cue ball,\n"
    "a ball that is not in your hand, or a joker without the joker right. Four red cards lose.";
const char* kControls = "Aim: drag on the cloth, or click the point to aim at.\n"
                        "Fine aim: mouse wheel or Left / Right arrows (Shift for larger steps).\n"
                        "Shoot: pull the power bar on the left down and let go.\n"
                        "Spin: the white ball below the power bar. Fullscreen: F11. This help: F1.";

// Used for the canvas and again for each graphic in it, so both agree on lying on top.
constexpr int kHelpSortingOrder = 1000;

zb::ui::Theme theme() {
    return zb::ui::theme();
}

// Places one text block measured from the card's top left corner. The top value counts downwards
// and is therefore negated. The left margin of 48 and the width of 864 leave another 48 on the
// right of the 960 wide card.
zb::UiText& line(zb::Object& parent, const char* name, const std::string& value, float size, float top,
                 float height, zb::Color color, bool bold = false) {
    zb::UiText& t = zb::ui::text(parent, name, value, size, zb::TextAlign::UpperLeft, color);
    t.setBold(bold);
    zb::RectTransform::of(t.object()).place({0, 1}, {0, 1}, {48, -top}, {864, height});
    return t;
}

} // namespace

void HelpOverlay::start() {
    // "first_start_help" 0 turns the first-visit showing off (replayed input is not a new player).
    bool firstVisits = zb::Settings::shared().getBool("first_start_help", true);
    // An empty key means there is nothing to remember the visit by, so the overlay then opens on
    // F1 only.
    if (firstVisits && !seenKey.empty() && zb::Prefs::shared().getInt(seenKey, 0) == 0) {
        // The visit is recorded before the overlay is shown, so leaving the table without
        // dismissing the help still counts as having seen it.
        zb::Prefs::shared().setInt(seenKey, 1);
        show();
    }
}

void HelpOverlay::show() {
    if (!panel)
        return;
    panel->setActive(true);
    // The frame is kept so that update can tell the input that was down at the moment of opening
    // from later input.
    shownFrame_ = int(engine().time().frameCount);
}

void HelpOverlay::hide() {
    if (panel)
        panel->setActive(false);
}

bool HelpOverlay::showing() const {
    return panel && panel->activeSelf();
}

void HelpOverlay::update() {
    auto* input = engine().system<zb::InputSystem>();
    if (!input)
        return;
    // F1 is handled before the test for any key and ends the work of this frame, so one press
    // switches the overlay exactly once.
    if (input->getKeyDown(zb::Key::F1)) {
        showing() ? hide() : show();
        return;
    }
    // If the overlay opens in frame 120, a click in frame 120 is ignored and one in frame 121
    // closes it.
    if (!showing() || int(engine().time().frameCount) == shownFrame_)
        return;
    bool pressed = input->anyKeyDown() || input->getMouseButtonDown(0) || input->getMouseButtonDown(1);
    // Only a touch that begins in this frame counts; a finger already resting on the screen does
    // not dismiss the help.
    for (const zb::Touch& t : input->touches())
        pressed = pressed || t.phase == zb::TouchPhase::Began;
    if (pressed)
        hide();
}

HelpOverlay& addHelpOverlay(zb::Engine& e, bool solo) {
    zb::Object& canvas = zb::ui::canvas(e, "HelpCanvas", kHelpSortingOrder);
    zb::Image& backdrop = zb::ui::panel(canvas, "HelpOverlay", zb::Color(0.02f, 0.04f, 0.08f, 0.72f));
    zb::RectTransform::of(backdrop.object()).stretch();
    zb::Object& root = backdrop.object();

    zb::Image& card = zb::ui::panel(root, "HelpPanel", theme().panel, 22);
    zb::RectTransform::of(card.object()).place({0.5f, 0.5f}, {0, 0}, {960, 600});
    zb::Object& body = card.object();
    line(body, "Title", solo ? "How to play: the solo table" : "How to play: against the computer", 36, 30,
         48, theme().accent, true);
    // The blocks are fixed boxes and do not flow. The goal ends at 130 + 120 = 250 before the next
    // heading at 262, the fouls end at 356 before 370, and the controls end at 524. The hint,
    // placed from the bottom, begins at 544. A longer text needs its box and all tops below it
    // moved.
    line(body, "GoalHeading", "The goal", 24, 96, 32, theme().text, true);
    line(body, "Goal", solo ? kSoloGoal : kTwoPlayerGoal, 20, 130, 120, theme().text);
    line(body, "RulesHeading", "Fouls", 24, 262, 32, theme().text, true);
    line(body, "Rules", kRules, 20, 296, 60, theme().text);
    line(body, "ControlsHeading", "Controls", 24, 370, 32, theme().text, true);
    line(body, "Controls", kControls, 20, 404, 120, theme().text);
    zb::UiText& hint = zb::ui::text(body, "Dismiss", "Click anywhere or press any key to play", 20,
                                    zb::TextAlign::MiddleCenter, theme().dimText);
    zb::RectTransform::of(hint.object()).place({0.5f, 0}, {0.5f, 0}, {0, 24}, {864, 32});

    // Every piece above every other interface of the table, whenever it is first shown.
    for (zb::UiGraphic* g : canvas.getComponentsInChildren<zb::UiGraphic>(true))
        g->setSortingOrder(kHelpSortingOrder);
    // The component lives on the canvas, not on the backdrop it hides, so hiding the panel leaves
    // the object that listens for F1 active.
    auto& overlay = canvas.addComponent<HelpOverlay>();
    overlay.panel = &root;
    // Two keys, so having seen the solo help does not suppress the help of the other table, whose
    // goal text differs.
    overlay.seenKey = solo ? "zb_help_solo_seen" : "zb_help_online_seen";
    root.setActive(false);
    return overlay;
}
