// The rack: balls 1, 14 and 15 always on their fixed slots, the other twelve varying from rack to rack.
#include "app/scenes/table_scene.h"
#include "game/balls_manager.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "table/rack_slots.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Row pitch along x, about 0.445: a ball diameter of 0.48 times 0.9, widened by 3%.
constexpr float kRow = 2 * 0.9f * 0.24f * 1.03f;
// Pitch between neighbours in one row, about 0.494.
constexpr float kPlace = 2 * 0.24f * 1.03f;

// The (row, place) a racked ball lies on, from its position relative to the apex.
std::pair<int, int> slotOf(zb::Vec3 p, zb::Vec3 apex) {
    // Rounding to the nearest row absorbs small shifts of a settled ball; a shift beyond half a
    // pitch would read as the next slot.
    int row = int(std::lround((p.x - apex.x) / kRow));
    // Each row starts 0.24 higher than the one before, and places count downward in y. In row 3, a
    // ball 0.2256 above the apex gives 0.72 - 0.2256 = 0.4944, so place 1.
    float y = apex.y + 0.24f * float(row) - p.y;
    int place = int(std::lround(y / kPlace));
    return {row, place};
}

} // namespace

TEST(RackSlots, EntryOrderKeepsTheFixedSlotsForTheirBalls) {
    // Whatever the random source draws, the last entries are only reached by the balls meant for them.
    for (int pick : {0, 1000}) {
        RackSlots slots;
        std::map<int, std::pair<int, int>> got;
        for (int n = 15; n >= 1; --n) {
            // The upper bound is exclusive, so the two passes force the lowest and the highest
            // index each draw allows, the extremes of any random source.
            int i = RackSlots::pickIndex(n, slots.left(),
                                         [pick](int lo, int hi) { return pick == 0 ? lo : hi - 1; });
            int row = 0, place = 0;
            slots.take(i, row, place);
            got[n] = {row, place};
        }
        EXPECT_EQ(got[15], std::make_pair(3, 1));
        EXPECT_EQ(got[14], std::make_pair(3, 2));
        EXPECT_EQ(got[1], std::make_pair(2, 1));
        // Balls 10 to 13 must also stay off both corners of the back row and off place 3 beside
        // one of them.
        for (int n = 10; n <= 13; ++n) {
            EXPECT_NE(got[n], std::make_pair(4, 0)) << n;
            EXPECT_NE(got[n], std::make_pair(4, 4)) << n;
            EXPECT_NE(got[n], std::make_pair(4, 3)) << n;
        }
        EXPECT_EQ(slots.left(), 0);
    }
}

TEST(Rack, FixedBallsStayAndTheRestVaryAcrossRacks) {
    // Collects the slots each ball has held over all seeds, for the variety check after the loop.
    std::map<int, std::set<std::pair<int, int>>> seen;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        TableFixture t(true, seed);
        t.run(0.2f);
        zb::Vec3 apex = TableLayout::kRackApex;
        std::set<std::pair<int, int>> taken;
        for (int n = 1; n <= 15; ++n) {
            auto slot = slotOf(t.ball(n).position(), apex);
            // The insert fails when an earlier ball of this rack already holds the slot.
            EXPECT_TRUE(taken.insert(slot).second) << "two balls on one slot, seed " << seed;
            seen[n].insert(slot);
            EXPECT_EQ(t.ball(n).tag(), "Ball" + std::to_string(n));
            EXPECT_EQ(t.ball(n).name(), "Ball(Clone)");
        }
        EXPECT_EQ(slotOf(t.ball(1).position(), apex), std::make_pair(2, 1)) << seed;
        EXPECT_EQ(slotOf(t.ball(15).position(), apex), std::make_pair(3, 1)) << seed;
        EXPECT_EQ(slotOf(t.ball(14).position(), apex), std::make_pair(3, 2)) << seed;
        // Side by side in row 3: same x, one ball spacing apart.
        EXPECT_NEAR(t.ball(14).position().x, t.ball(15).position().x, 1e-4f);
        EXPECT_NEAR(std::abs(t.ball(14).position().y - t.ball(15).position().y), kPlace, 1e-3f);
    }
    // Starts at 2 and stops at 13 because 1, 14 and 15 are fixed. One differing rack among the six
    // is enough.
    for (int n = 2; n <= 13; ++n)
        EXPECT_GT(seen[n].size(), 1u) << "ball " << n << " never moved between racks";
}

TEST(BallsManager, BallsByNumberListInBallOrderWithRepeats) {
    TableFixture t(true, 3);
    t.run(0.2f);
    auto& r = t.registry();
    EXPECT_TRUE(r.GetBallsByNumberList({}).empty());
    // The result follows ball order, not request order: the repeated 3 is kept twice, and 99,
    // which matches no ball, is dropped.
    auto got = r.GetBallsByNumberList({7, 3, 3, 99});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->tag(), "Ball3");
    EXPECT_EQ(got[1]->tag(), "Ball3");
    EXPECT_EQ(got[2]->tag(), "Ball7");
    EXPECT_EQ(BallsManager::BallNumberFromTag("Ball12"), 12);
    // 0 is a real ball number, so callers must test for -1 to detect a tag that is not a ball.
    EXPECT_EQ(BallsManager::BallNumberFromTag("CueBall"), 0);
    EXPECT_EQ(BallsManager::BallNumberFromTag("bumper"), -1);
}

TEST(BallsManager, SecondRegistryRemovesItselfAndTheFirstStays) {
    TableFixture t(true, 3);
    BallsManager* first = BallsManager::Instance;
    auto& extra = t.engine.createObject("BallsManager2");
    extra.addComponent<BallsManager>();
    // The frames run here let the duplicate remove itself, and its whole object must go, not just
    // the component.
    t.run(0.2f);
    EXPECT_EQ(BallsManager::Instance, first);
    EXPECT_EQ(t.engine.find("BallsManager2"), nullptr);
}
