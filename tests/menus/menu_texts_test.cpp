// The short coin texts of the matching screen and the leaderboard's place texts.
#include "menus/stake_text.h"
#include "menus/ui_leaderboard_entry.h"

#include <gtest/gtest.h>

namespace {

// The unit comes from the raw count and rounding follows, so 999999 divides to 999.999 and reads
// "1000.0k" instead of moving up to "1M". Exact multiples of the unit drop the decimal, as 1000
// and 2000000 show.
TEST(StakeText, TheStakeInShortForm) {
    struct Case {
        std::int32_t coins;
        const char* text;
    } cases[] = {{0, "0"},        {999, "999"},        {1000, "1k"},    {1200, "1.2k"},
                 {1250, "1.3k"},  {999999, "1000.0k"}, {1000000, "1M"}, {1500000, "1.5M"},
                 {2000000, "2M"}, {12345678, "12.3M"}};
    for (const auto& c : cases)
        EXPECT_EQ(stake_text::stakeText(c.coins), c.text) << c.coins;
}

// The texts of a whole animation, pass by pass, as the screen shows them.
std::vector<stake_text::Pass> animate(std::int32_t count) {
    std::vector<stake_text::Pass> passes;
    // The integer division leaves nothing over only for multiples of 50, which all counts passed
    // here are. For 1000 coins each pass takes 20 from a side and adds 40 to the pot, ending at 0
    // and 2000.
    std::int32_t current = count, centre = 0, minus = count / 50;
    for (int i = 0; i < 50; ++i) {
        current -= minus;
        centre += 2 * minus;
        // The stake goes in beside the running amounts because it fixes the unit of the sides: 980
        // left of 1000 reads "1.0k", while 490 left of 500 reads "490".
        passes.push_back(stake_text::passTexts(count, current, centre));
    }
    return passes;
}

TEST(StakeText, AThousandFallsIntoTheHalfwayPot) {
    auto passes = animate(1000);
    EXPECT_EQ(passes[0].pot, "0.0k");   // 40 coins
    EXPECT_EQ(passes[1].pot, "0.1k");   // 80
    EXPECT_EQ(passes[0].sides, "1.0k"); // 980
    EXPECT_EQ(passes.back().pot, "2.0k");
    EXPECT_EQ(passes.back().sides, "0.0k");
    EXPECT_EQ(stake_text::potFinalText(2000), "2k");
}

// With a stake of 800 the step is 16, so pass 30 leaves 304 and a pot of 992, and pass 31 brings
// the pot to 1024, shown as "1.0k".
TEST(StakeText, PassesOfSmallAndLargeStakes) {
    struct Case {
        std::int32_t count;
        int pass;
        const char* sides;
        const char* pot;
    } cases[] = {
        {500, 0, "490", "20"},        {500, 49, "0", "1.0k"},       {800, 30, "304", "992"},
        {800, 31, "288", "1.0k"}, // the pot turns into thousands
        {600000, 49, "0.0k", "1.2M"}, {2000000, 0, "2.0M", "0.1M"}, {2000000, 49, "0.0M", "4.0M"},
    };
    for (const auto& c : cases) {
        auto p = animate(c.count)[std::size_t(c.pass)];
        EXPECT_EQ(p.sides, c.sides) << c.count << " pass " << c.pass;
        EXPECT_EQ(p.pot, c.pot) << c.count << " pass " << c.pass;
    }
}

// Only whole thousands below a million, or whole millions, give a text. Others, such as 2400 or
// 1200000, return an empty string.
TEST(StakeText, ThePotsLastText) {
    struct Case {
        std::int32_t centre;
        const char* text;
    } cases[] = {{999, ""}, {1000, "1k"}, {2000, "2k"}, {2400, ""}, {1200000, ""}, {4000000, "4M"}};
    for (const auto& c : cases)
        EXPECT_EQ(stake_text::potFinalText(c.centre), c.text) << c.centre;
}

// The position counts from zero and is printed one higher. An empty name still leaves the number,
// the dot and the space.
TEST(LeaderboardRow, PlaceText) {
    EXPECT_EQ(UILeaderBoardEntry::placeText(0, "Shark"), "1. Shark");
    EXPECT_EQ(UILeaderBoardEntry::placeText(5, "Ace"), "6. Ace");
    EXPECT_EQ(UILeaderBoardEntry::placeText(99, ""), "100. ");
}

} // namespace
