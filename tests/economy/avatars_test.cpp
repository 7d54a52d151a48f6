// The avatar grid: rows of five, exactly one avatar highlighted, the choice stored.
#include "economy/avatar_cell_view.h"
#include "economy/avatar_controller.h"
#include "economy/row_cell_view.h"
#include "online/user_profile.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <gtest/gtest.h>

namespace {

// Builds the whole grid in code: a list view, a template row of five cells and the controller that
// ties them together. The engine owns the objects, so the raw pointers hold for as long as a test
// keeps them alive.
struct AvatarGrid : ::testing::Test {
    zb::Engine engine;
    AvatarController* controller = nullptr;
    zb::ListView* list = nullptr;
    void SetUp() override {
        zb::Prefs::useFile("");
        zb::log::setQuiet(true);
        auto& canvas = zb::ui::canvas(engine);
        list = &zb::ui::listView(canvas, "Grid");
        // Tall enough for all four rows to be active at once; cellOf and the row checks look only
        // at active cells.
        zb::RectTransform::of(list->object()).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 4000});
        auto& row = zb::ui::child(canvas, "RowTemplate");
        auto& rowView = row.addComponent<AvatarCellView>();
        for (int k = 0; k < 5; ++k) {
            auto& b = zb::ui::button(row, "Avatar" + std::to_string(k), "");
            auto& cell = b.object().addComponent<RowCellView>();
            cell.container = &b.object();
            cell.selectionPanel = &zb::ui::panel(b.object(), "Highlight", zb::Color::white());
            cell.avatar = &zb::ui::image(b.object(), "Picture", {});
            cell.text = &zb::ui::text(b.object(), "Number", "", 18);
            // The order of this list is the column order: entry 4 of row 3 must show avatar 20.
            rowView.rowCellViews.push_back(&cell);
        }
        row.setTemplate(true);
        controller = &canvas.addComponent<AvatarController>();
        controller->listView = list;
        controller->rowTemplate = &row;
        engine.frame(1.0f / 60);
    }
    void show() {
        controller->SetValues();
        // The list needs a frame after SetValues before its rows are looked at.
        engine.frame(1.0f / 60);
    }
    // Reads the data, not the colours on screen, and returns the ids in grid order, so a
    // comparison with a one-element list also proves that no second avatar is selected.
    std::vector<int> highlighted() const {
        std::vector<int> out;
        for (const auto& a : controller->_data)
            if (a->Selected())
                out.push_back(a->sourceId);
        return out;
    }
    RowCellView* cellOf(int sourceId) const {
        for (auto* rowCell : list->activeCells())
            for (auto* c : static_cast<AvatarCellView*>(rowCell)->rowCellViews)
                if (c->_data && c->_data->sourceId == sourceId)
                    return c;
        return nullptr;
    }
};

TEST_F(AvatarGrid, RowsOfFiveNamedByTheirAvatars) {
    show();
    ASSERT_EQ(controller->_data.size(), 20u);
    EXPECT_EQ(list->numberOfCells(), 4);
    struct Row {
        int row;
        const char* name;
    };
    // Row r runs from 5r to 5r + 4, so row 3 is 15 to 19. These are indexes from 0, whereas
    // sourceId counts from 1: index 19 is avatar 20.
    for (const Row r : {Row{0, "Cell 0 to 4"}, Row{1, "Cell 5 to 9"}, Row{3, "Cell 15 to 19"}})
        EXPECT_EQ(AvatarController::rowName(r.row), r.name);
    auto cells = list->activeCells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->object().name(), "Cell 0 to 4");
    EXPECT_EQ(cells[3]->object().name(), "Cell 15 to 19");
    auto* last = static_cast<AvatarCellView*>(cells[3]);
    EXPECT_EQ(last->rowCellViews[4]->_data->sourceId, 20);
    EXPECT_EQ(last->rowCellViews[4]->text->text(), "20");
    // A count that does not fill the last row leaves its remaining cells empty.
    controller->_data.resize(17);
    list->reloadData();
    engine.frame(1.0f / 60);
    EXPECT_EQ(list->numberOfCells(), 4);
    auto* partial = static_cast<AvatarCellView*>(list->activeCells()[3]);
    EXPECT_TRUE(partial->rowCellViews[1]->container->activeSelf());
    EXPECT_FALSE(partial->rowCellViews[2]->container->activeSelf());
}

TEST_F(AvatarGrid, ChoosingHighlightsExactlyOneAndStoresIt) {
    show();
    EXPECT_EQ(highlighted(), std::vector<int>({1})) << "no stored avatar: avatar 1";
    RowCellView* seven = cellOf(7);
    ASSERT_NE(seven, nullptr);
    seven->OnSelected();
    EXPECT_EQ(highlighted(), std::vector<int>({7}));
    EXPECT_EQ(zb::Prefs::shared().getInt("Avatar", 0), 7);
    // Selection shows as a change of the panel's colour, so the cell that lost it must be
    // repainted too.
    EXPECT_EQ(seven->selectionPanel->color(), seven->selectedColor);
    EXPECT_EQ(cellOf(1)->selectionPanel->color(), cellOf(1)->unSelectedColor);
    // Shown again, the grid is rebuilt with the stored choice.
    show();
    EXPECT_EQ(highlighted(), std::vector<int>({7}));
}

TEST(AvatarChoice, TheProfileShowsOnlyAvatarsThatExist) {
    zb::Engine engine;
    zb::Prefs::useFile("");
    zb::log::setQuiet(true);
    auto& o = engine.createObject("Profile");
    auto& profile = o.addComponent<UserProfile>();
    struct Case {
        int stored; // 0: none
        int shown;
    };
    // Ids 1 to 20 are kept; 21 and -3 fall back to 1, and so does a missing one. The result is
    // written back, so a stored 21 reads 1 afterwards.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{20, 20}, Case{21, 1}, Case{-3, 1}, Case{7, 7}}) {
        zb::Prefs::shared().deleteAll();
        if (c.stored)
            zb::Prefs::shared().setInt("Avatar", c.stored);
        profile.GetAvatar();
        EXPECT_EQ(profile.avatar_sourceid, c.shown) << c.stored;
        EXPECT_EQ(zb::Prefs::shared().getInt("Avatar", 0), c.shown);
    }
}

} // namespace
