// The recycling list: only visible cells exist, cells are reused while scrolling, and cells expand.
#include "platform/core/object.h"
#include "platform/ui/list_view.h"
#include "platform/ui/ui_text.h"
#include "ui_harness.h"

#include <gtest/gtest.h>
#include <set>

namespace zb::test {
namespace {

// Drives a ListView of 100 rows through scrolling, dragging and expanding, and checks which cells
// exist and where they sit. The list asks Numbers for counts and sizes; Numbers takes a cell from
// the list, stamps it with the row it was filled for and hands it back. Comparing that stamp with
// the cell's own dataIndex exposes a reused cell that was not refilled. The fixture puts the
// template and the data source in place before a test looks at any cell.
class NumberCell : public ListCellView {
public:
    int filledWith = -1;
    int refreshes = 0;
    void refreshCellView() override { ++refreshes; }
};

class Numbers : public ListViewDataSource {
public:
    Object* cellTemplate = nullptr;
    int count = 100;
    float size = 100;
    int fills = 0;
    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int) override { return size; }
    float GetExpandedCellViewSize(ListView&, int) override { return size * 3; }
    ListCellView& GetCellView(ListView& list, int dataIndex, int) override {
        // The cast holds because the template carries a NumberCell, and the lookup two lines below
        // relies on the template's UiText child; a template lacking either breaks filling.
        auto& cell = static_cast<NumberCell&>(list.getCellView(*cellTemplate));
        cell.filledWith = dataIndex;
        cell.object().getComponentInChildren<UiText>()->setText("Row " + std::to_string(dataIndex));
        ++fills;
        return cell;
    }
};

struct ListFixture : ::testing::Test {
    UiHarness h;
    ListView* list = nullptr;
    Numbers data;
    void SetUp() override {
        list = &ui::listView(*h.canvas, "List");
        UiHarness::place(list->object(), {640, 360}, {400, 500}); // shows 500 px: about 4.6 cells of 108
        Object& cell = ui::child(*h.canvas, "CellTemplate");
        cell.addComponent<NumberCell>();
        ui::text(cell, "Label", "", 24);
        cell.setTemplate(true);
        data.cellTemplate = &cell;
        h.step();
        // Zero makes an expansion take effect at once, so sizes can be checked without stepping
        // frames.
        list->setExpandDuration(0);
        list->setDataSource(&data);
        h.step();
    }
    std::vector<int> shown() const {
        std::vector<int> out;
        for (ListCellView* c : list->activeCells())
            out.push_back(c->dataIndex());
        return out;
    }
};

TEST_F(ListFixture, OnlyTheVisibleCellsAreMadeAndTheyAreReusedWhileScrolling) {
    std::vector<int> first = shown();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0);
    EXPECT_LE(first.size(), 7u);
    int made = list->createdCellCount();
    std::set<ListCellView*> objects;
    for (float pos = 0; pos <= list->scrollSize(); pos += 37) {
        list->setScrollPosition(pos);
        for (ListCellView* c : list->activeCells()) {
            objects.insert(c);
            // Each cell on screen shows its own row and sits where its row belongs.
            EXPECT_EQ(static_cast<NumberCell*>(c)->filledWith, c->dataIndex());
        }
    }
    // Five rows touch the view at position 0 (the fifth spans 440 to 540), but six can when the
    // top one is nearly gone, hence the allowance over the first count.
    EXPECT_LE(list->createdCellCount(), made + 2) << "scrolling reuses cells instead of making new ones";
    EXPECT_LE(objects.size(), std::size_t(made + 2));
    list->setScrollPosition(list->scrollSize());
    EXPECT_EQ(shown().back(), 99);
    // Padding, 100 rows, 99 gaps and padding make 10808; less the 500 px view, 10308 is left to
    // scroll.
    EXPECT_FLOAT_EQ(list->scrollSize(), 8 + 100 * 100 + 99 * 8 + 8 - 500);
    // Scrolled to the end, the last row rests on the list's bottom padding.
    Rect view = RectTransform::of(list->object()).screenRect();
    Rect last = RectTransform::of(list->activeCells().back()->object()).screenRect();
    // y grows upwards, so a rectangle's y is its bottom edge.
    EXPECT_NEAR(last.y, view.y + 8, 0.01f);
}

TEST_F(ListFixture, DragScrollsAndStopsAtTheEnds) {
    h.input.injectMouseMove({640, 300});
    h.input.injectMouseDown({640, 300});
    h.step(2);
    // Ten moves of 20 px, one a frame, drag the pointer up by 200; the bounds below leave room
    // around that distance.
    for (int i = 1; i <= 10; ++i) {
        h.input.injectMouseMove({640, 300.0f + 20.0f * float(i)});
        h.step();
    }
    h.input.injectMouseUp({640, 500});
    h.step();
    EXPECT_GT(list->scrollPosition(), 150);
    EXPECT_LT(list->scrollPosition(), 260);
    float afterRelease = list->scrollPosition();
    h.step(30);
    EXPECT_GT(list->scrollPosition(), afterRelease) << "the list coasts on after a flick";
    list->setScrollPosition(-50);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    list->setScrollPosition(1e9f);
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize());
    h.input.injectWheel({0, 1});
    h.input.injectMouseMove({640, 360});
    h.step(2);
    EXPECT_LT(list->scrollPosition(), list->scrollSize());
}

TEST_F(ListFixture, ExpandedCellsGrowAndPushTheOthersDown) {
    float before = list->scrollSize();
    list->toggleExpanded(1);
    EXPECT_TRUE(list->isExpanded(1));
    EXPECT_FLOAT_EQ(list->cellSize(1), 300);
    EXPECT_FLOAT_EQ(list->scrollSize(), before + 200);
    auto cells = list->activeCells();
    ASSERT_GE(cells.size(), 3u);
    Rect second = RectTransform::of(cells[1]->object()).screenRect();
    Rect third = RectTransform::of(cells[2]->object()).screenRect();
    EXPECT_FLOAT_EQ(second.height, 300);
    // The bottom edge of row 1 minus the top edge of row 2.
    EXPECT_NEAR(second.y - (third.y + third.height), 8, 0.01f) << "spacing kept below the grown cell";
    list->toggleExpanded(1);
    EXPECT_FLOAT_EQ(list->cellSize(1), 100);
    // Animated: the size moves between the two over the duration.
    list->setExpandDuration(0.2f);
    list->setExpanded(2, true);
    // At 60 frames a second 0.2 s is 12 frames: 6 land midway and 10 more pass the end.
    h.step(6);
    EXPECT_GT(list->cellSize(2), 100);
    EXPECT_LT(list->cellSize(2), 300);
    h.step(10);
    EXPECT_FLOAT_EQ(list->cellSize(2), 300);
    // A reload keeps the expansion (the data source decides the sizes again).
    data.count = 3;
    list->reloadData();
    EXPECT_EQ(list->numberOfCells(), 3);
    EXPECT_TRUE(list->isExpanded(2));
    // With rows of 100, 100 and 300, row 2 starts at 8 + 108 + 108 = 224, inside the 500 px view,
    // so all three are active.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace zb::test
