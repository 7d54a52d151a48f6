/*
 * Builds a masked list of score rows and the pop-up window that shows it. leaderboardRows makes a
 * row pool with a hidden template and puts a RowStack on the pool's object, where it places the
 * active children anew each frame. buildLeaderboardPopup puts such a list in a dialog card, passes
 * the pool and labels to UILeaderBoardPopup and leaves the window hidden.
 */
#include "app/scenes/leaderboard_popup.h"

#include "app/art/art_paths.h"
#include "app/scenes/menu_kit.h"
#include "menus/ui_leaderboard_entry.h"
#include "menus/ui_leaderboard_popup.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

namespace zb::app {
namespace kit = menu_kit;

namespace {
constexpr int kPopupRows = 10; // the back-end's board is ten entries long
constexpr float kPopupRowHeight = 40;
constexpr float kPopupPitch = 44;
} // namespace

void RowStack::lateUpdate() {
    float y = 0;
    for (Object* child : object().children()) {
        // Inactive rows take no space, so the rows still in use close up. With a pitch of 44 the
        // third active row sits at -88, whatever lies between in the child list.
        if (!child->activeSelf())
            continue;
        RectTransform::of(*child).place({0.5f, 1}, {0.5f, 1}, {0, y}, rowSize);
        y -= pitch;
    }
}

PoolUILeaderboardEntry& leaderboardRows(Object& area, Object& templates, Vec2 rowSize) {
    // Rows that reach beyond the list area are clipped, so more entries than fit do not draw over
    // the rest of the card.
    area.addComponent<RectMask>();
    Object& poolObject = ui::child(area, "RowPool");
    RectTransform::of(poolObject).stretch();
    auto& pool = poolObject.addComponent<PoolUILeaderboardEntry>();

    // The row template: a stripe with the badge, the place and name, and the score.
    Object& row = ui::child(templates, "LeaderboardRow");
    RectTransform::of(row).setSizeDelta(rowSize);
    auto& stripe = row.addComponent<Image>();
    stripe.setColor(Color(1, 1, 1, 0.06f));
    stripe.setCornerRadius(12);
    auto& entry = row.addComponent<UILeaderBoardEntry>();
    // The badge leaves 3 above and below. For a row 46 high it is 40 wide, spans 6 to 46, and the
    // name starts at 54.
    float badgeSize = rowSize.y - 6;
    Image& badge = ui::image(row, "Badge", {});
    RectTransform::of(badge.object()).place({0, 0.5f}, {0, 0.5f}, {6, 0}, {badgeSize, badgeSize});
    entry.Badge = &badge;
    entry.FisrtBadge = kit::picture(art::badgePath(1));
    entry.SecondBadge = kit::picture(art::badgePath(2));
    entry.ThirdBadge = kit::picture(art::badgePath(3));
    UiText& name = ui::text(row, "Name", "", 22, TextAlign::MiddleLeft, kit::kText);
    RectTransform::of(name.object()).stretch(badgeSize + 14, 0, 110, 0);
    entry.leaderboardNameText = &name;
    UiText& score = ui::text(row, "Score", "", 22, TextAlign::MiddleRight, kit::kGold);
    score.setBold(true);
    // The score takes the right part that the name leaves free with its inset of 110: in a row 400
    // wide it runs from 290 to 386.
    RectTransform::of(score.object()).stretch(rowSize.x - 110, 0, 14, 0);
    entry.leaderboardScoreText = &score;
    row.setTemplate(true);
    row.setActive(false);
    // The template hangs under the other parent, not under the pool, so RowStack never counts it
    // as a row.
    pool.opTemplate = &row;

    auto& stack = poolObject.addComponent<RowStack>();
    // Rows are drawn 2 lower than asked and spaced 2 wider, which leaves a gap of 4: a height of
    // 46 gives rows of 44 at a pitch of 48.
    stack.rowSize = {rowSize.x, rowSize.y - 2};
    stack.pitch = rowSize.y + 2;
    return pool;
}

void buildLeaderboardPopup(Object& layer) {
    Object& b = kit::dialogCard(layer, kLeaderboardPopup, {620, 680}, "LEADERBOARD");
    // The card returned is the inner box; its parent is the whole window, which carries the
    // components and is what gets hidden.
    Object& o = *b.parent();
    auto& popup = o.addComponent<UILeaderBoardPopup>();
    popup.rankText = &kit::label(b, "Rank", "", 22, {0.5f, 1}, {0, -78}, {520, 28}, kit::kDim);

    Object& area = ui::child(b, "Rows");
    float listHeight = kPopupRows * kPopupPitch;
    RectTransform::of(area).place({0.5f, 1}, {0.5f, 1}, {0, -104}, {560, listHeight});
    popup.pool = &leaderboardRows(area, b, {548, kPopupRowHeight});
    // This replaces the pitch of 42 that a row height of 40 would give. Ten rows at 44 then fill
    // the list height of 440 exactly.
    popup.pool->object().getComponent<RowStack>()->pitch = kPopupPitch;
    popup.emptyText = &kit::label(area, "Empty", "No scores yet: be the first on the board", 22, {0.5f, 0.5f},
                                  {0, 0}, {520, 40}, kit::kDim);

    auto& window = o.addComponent<PopupWindow>();
    // The same constant is used by the lobby's button to open the window, so the id must stay
    // equal to it.
    window.setId(kLeaderboardPopup);
    kit::button(b, "Close", "CLOSE", {0.5f, 0}, {0, 46}, {200, 56}, kit::kQuiet,
                [&window] { window.close(); });
    o.setActive(false);
}

} // namespace zb::app
