/*
 * Builds the opponent search screen, which starts fully transparent, and returns the
 * MainMenuAnimate that controls it. One canvas object carries the components, and the builder
 * creates the pictures, labels and boxes and passes them pointers to these. MainMenuAnimate and
 * MatchMaking are linked in both directions, while a small title component polls MatchMaking each
 * update. Parts that belong to later stages of the search start inactive. Cancelling stops the
 * search first and then tells the caller.
 */
#include "app/scenes/matching_overlay.h"

#include "app/art/art_paths.h"
#include "app/art/avatar_art.h"
#include "app/scenes/menu_kit.h"
#include "menus/ai_process.h"
#include "menus/match_making.h"
#include "platform/core/engine.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_line.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/main_menu_animate.h"
#include "ui_anim/triangular_loop.h"

namespace zb::app {
namespace kit = menu_kit;

namespace {

// The other sizes follow from this one: each side is a square of 200, the opponent's ring is 186,
// its window 180 and an avatar in the reel 168.
constexpr float kCell = 180;  // reel cell size
constexpr float kSideX = 330; // each side's distance from the centre
constexpr float kSideY = 40;

// A side slides in from off screen when the match is found.
void moveIn(Animator& a, const std::string& state, float fromX) {
    // The keys are offsets from the side's resting place, so they end at 0. My side rests at x =
    // -330 and starts 500 further left, at -830; OutBack carries it slightly past its place before
    // it settles. The state is only registered here, not played.
    AnimatorState s;
    s.name = state;
    s.relativePosition = true;
    s.position = {{0, {fromX, 0, 0}, Ease::Linear}, {0.45f, {0, 0, 0}, Ease::OutBack}};
    a.addState(std::move(s));
}

// Hands the amount label and the coin picture back through the two reference parameters and
// returns the box, which stays hidden until it is activated.
Object& stakeBox(Object& parent, const std::string& name, Vec2 pos, UiText*& text, Image*& icon) {
    Image& box = ui::panel(parent, name, Color::rgba8(255, 255, 255), 20);
    RectTransform::of(box.object()).place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, {180, 56});
    box.setColor(Color(0, 0, 0, 0.55f));
    Image& coin = ui::image(box.object(), "Coin", kit::picture(art::kCoinIconPath));
    RectTransform::of(coin.object()).place({0, 0.5f}, {0, 0.5f}, {-4, 0}, {60, 60});
    UiText& t = ui::text(box.object(), "Amount", "0", 30, TextAlign::MiddleRight, kit::kGold);
    t.setBold(true);
    // The left inset of 60 keeps the amount clear of the coin, which starts 4 outside the box and
    // ends at 56. Of the 180 in width, 102 remain for the number.
    RectTransform::of(t.object()).stretch(60, 0, 18, 0);
    text = &t;
    icon = &coin;
    box.object().setActive(false);
    return box.object();
}

// The waiting triangle at the status plate's left end: it chases round while the plate shows.
void waitingTriangle(Object& plate) {
    Object& box = ui::child(plate, "Waiting");
    RectTransform::of(box).place({0, 0.5f}, {34, 0}, {36, 36});
    auto& loop = box.addComponent<TriangularLoop>();
    auto corner = [&box](const char* name, Vec2 at) {
        Object& o = ui::child(box, name);
        RectTransform::of(o).place({0.5f, 0.5f}, at, {1, 1});
        return &o;
    };
    loop.PointA = corner("PointA", {0, 15});
    loop.PointB = corner("PointB", {14, -10});
    loop.PointC = corner("PointC", {-14, -10});
    // These three start on the corners A, B and C but are objects of their own, so moving one
    // leaves the corner itself in place.
    loop.PointAB = corner("PointAB", {0, 15});
    loop.PointBC = corner("PointBC", {14, -10});
    loop.PointCA = corner("PointCA", {-14, -10});
    auto line = [](Object* on) {
        auto& l = on->addComponent<UiLine>();
        l.setWidth(4);
        l.setColor(kit::kGold);
        return &l;
    };
    loop.LineA = line(loop.PointA);
    loop.LineB = line(loop.PointB);
    loop.LineCA = line(loop.PointCA);
}

// The screen's title says when the search has found its opponent.
class MatchTitle : public Component {
public:
    // Both pointers must be set before the first update, which uses them without a test; the
    // builder assigns them right after adding the component.
    UiText* title = nullptr;
    MatchMaking* matching = nullptr;

protected:
    void update() override {
        const char* want = matching->found() ? "OPPONENT FOUND" : "FINDING AN OPPONENT";
        // Writes the text only when it differs, so polling costs no needless text change. The
        // title also returns to the searching text once found() is false again.
        if (title->text() != want)
            title->setText(want);
    }
};

} // namespace

MainMenuAnimate& buildMatchingOverlay(Engine& engine, const MatchingValues& values,
                                      std::function<void()> onCancel) {
    Object& c = kit::screen(engine, "MatchingCanvas", kit::kMatchingOrder, false);
    auto& group = c.addComponent<CanvasGroup>();
    // Alpha 0 only makes the screen invisible; the other two flags keep it from taking input meant
    // for the menu below. To show it, all three have to be reversed.
    group.setAlpha(0);
    group.setInteractable(false);
    group.setBlocksRaycasts(false);
    Image& veil = ui::image(c, "Backdrop", kit::picture(art::menuPicturePath("backdrop")));
    veil.setPreserveAspect(false);
    RectTransform::of(veil.object()).stretch();
    UiText& title =
        kit::label(c, "Title", "FINDING AN OPPONENT", 34, {0.5f, 1}, {0, -60}, {800, 50}, kit::kGold, true);

    auto& screen = c.addComponent<MainMenuAnimate>();
    auto& mm = c.addComponent<MatchMaking>();
    auto& ai = c.addComponent<AiProcess>();
    screen.MatchMakingCanvasGroup = &group;
    screen.SetMatchingScreen(&mm);
    mm.MenuUI = &screen;
    // At the default of 14 units per 1/60 s the reel covers 840 units a second, about 4.7 times
    // the cell size.
    mm.Speed = values.Speed;
    mm.matchingwaittime = values.matchingwaittime;
    ai.prematchSec = values.prematchSec;
    auto& matchTitle = c.addComponent<MatchTitle>();
    matchTitle.title = &title;
    matchTitle.matching = &mm;

    // My side.
    Object& mySide = ui::child(c, "MySide_Match");
    RectTransform::of(mySide).place({0.5f, 0.5f}, {-kSideX, kSideY}, {kCell + 20, kCell + 20});
    Image& myPic = kit::avatarFrame(mySide, "MyAvatar", {0.5f, 0.5f}, {0, 0}, kCell);
    mm.MyAvatarSprite = &myPic;
    Image& myFrame = ui::panel(mySide, "MyNameFrame", kit::kNavy, 16);
    // The frame's centre is 130 below the side's centre; at 48 high, its top edge lies 16 under
    // the avatar.
    RectTransform::of(myFrame.object()).place({0.5f, 0.5f}, {0, -kCell / 2 - 40}, {240, 48});
    mm.MyNameText =
        &kit::label(myFrame.object(), "Name", "", 26, {0.5f, 0.5f}, {0, 0}, {230, 44}, kit::kText, true);
    mm.MyNameFrame = &myFrame.object();
    auto& myAnim = mySide.addComponent<Animator>();
    moveIn(myAnim, "MySideMoveIn", -500);
    screen.MySide_Match = &mySide;

    // The opponent's side: a masked window onto the reel.
    Object& oppSide = ui::child(c, "OppSide_Match");
    RectTransform::of(oppSide).place({0.5f, 0.5f}, {kSideX, kSideY}, {kCell + 20, kCell + 20});
    Image& oppRing = ui::panel(oppSide, "Ring", kit::kGold, (kCell + 6) * 0.2f);
    RectTransform::of(oppRing.object()).place({0.5f, 0.5f}, {0, 0}, {kCell + 6, kCell + 6});
    Image& window = ui::panel(oppRing.object(), "Window", Color::rgba8(10, 16, 30), kCell * 0.2f);
    RectTransform::of(window.object()).stretch(3, 3, 3, 3);
    // Clips the reel to the window, so avatars above and below the visible one do not show.
    window.object().addComponent<RectMask>();
    Object& reel = ui::child(window.object(), "AvatarParent");
    RectTransform::of(reel).place({0.5f, 0.5f}, {0, 0}, {kCell, kCell});
    mm.AvatarParent = &reel;
    // The pattern for the reel's cells. It hangs on the canvas, not in the reel, and is inactive,
    // so it does not count as a cell itself.
    Object& cellTemplate = ui::child(c, "AvatarCell");
    RectTransform::of(cellTemplate).place({0.5f, 0.5f}, {0, 0}, {kCell - 12, kCell - 12});
    Image& cellPic = cellTemplate.addComponent<Image>();
    cellPic.setPreserveAspect(true);
    cellPic.setRaycastTarget(false);
    cellTemplate.setActive(false);
    cellTemplate.setTemplate(true);
    mm.AvatarTemplate = &cellTemplate;
    // Comes to -270. An avatar 168 high has left the window of 180 once its centre is below -174,
    // so a cell at this limit is already out of sight.
    mm.wrapBelow = -kCell * 1.5f;
    // Bounded by both constants, so the reel asks neither for an avatar the art lacks nor for more
    // than the menu prepares.
    for (int i = 0; i < art::kAvatarCount && i < kMatchingAvatars; ++i)
        mm.Avatars.push_back(kit::picture(art::avatarPath(i)));
    Image& oppFrame = ui::panel(oppSide, "OppoNameFrame", kit::kNavy, 16);
    RectTransform::of(oppFrame.object()).place({0.5f, 0.5f}, {0, -kCell / 2 - 40}, {240, 48});
    mm.OppoNameText = &kit::label(oppFrame.object(), "Name", "who?..", 26, {0.5f, 0.5f}, {0, 0}, {230, 44},
                                  kit::kText, true);
    mm.OppoNameFrame = &oppFrame.object();
    auto& oppAnim = oppSide.addComponent<Animator>();
    moveIn(oppAnim, "OppSideMoveIn", 500);
    screen.OppSide_Match = &oppSide;

    // Centre: versus emblem, status plate, pot.
    UiText& vs = kit::label(c, "VSObj", "VS", 88, {0.5f, 0.5f}, {0, kSideY}, {200, 110}, kit::kGold, true);
    TextStyle vss = vs.style();
    vss.shadow = true;
    vs.setStyle(vss);
    mm.VSObj = &vs.object();
    Image& status = ui::panel(c, "MatchStatus", Color(0, 0, 0, 0.5f), 18);
    RectTransform::of(status.object()).place({0.5f, 0.5f}, {0, -150}, {260, 46});
    kit::label(status.object(), "Text", "linking...", 24, {0.5f, 0.5f}, {14, 0}, {210, 40}, kit::kDim, true);
    waitingTriangle(status.object());
    mm.MatchStatus = &status.object();
    // The stake boxes are missing from this list because stakeBox() hides each one itself.
    for (Object* o : {&vs.object(), &status.object(), &myFrame.object(), &oppFrame.object()})
        o->setActive(false);

    mm.MyCoinsBox = &stakeBox(c, "MyCoinsBox", {-kSideX, -230}, mm.MyCoinsText, mm.MyCoinsImage);
    mm.OppCoinsBox = &stakeBox(c, "OppCoinsBox", {kSideX, -230}, mm.OppCoinsText, mm.OppCoinsImage);
    // stakeBox() needs somewhere to put the icon, but the pot's is not passed on to MatchMaking,
    // so a local takes it.
    Image* potIcon = nullptr;
    mm.CoinsCenter = &stakeBox(c, "CoinsCenter", {0, -230}, mm.CoinsCenterText, potIcon);

    // `onCancel` is captured by value, since the parameter is gone when the button is pressed;
    // `screen` is a component of the same canvas and is held by reference.
    Button& back =
        kit::button(c, "BackButton", "CANCEL", {0.5f, 0}, {0, 40}, {240, 64}, kit::kRed, [&screen, onCancel] {
            // The search is stopped before the callback, so the menu unlocks its tables only after
            // that. An empty callback is allowed.
            screen.StopMatchMaking();
            if (onCancel)
                onCancel();
        });
    mm.BackButton = &back.object();
    // ScreenWipeInImage is left unset here: the wipe belongs to the menu's screen, and the caller
    // assigns it afterwards.
    return screen;
}

} // namespace zb::app
