/*
 * Checks how characters are assigned to scripts and how lines of text are shaped, ordered, cached
 * and wrapped. The script test calls free functions and needs no fonts, while the others go
 * through a fixture that skips them when the shared text engine has none. That engine outlives
 * each test, so the cache check compares with a count taken at its own start. Widths are compared
 * with other measured widths, never with fixed pixel counts.
 */
#include "platform/render/text.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(ScriptTest, CodePointsMapToTheirScripts) {
    struct Case {
        char32_t c;
        Script s;
    };
    // Combining marks (the virama, the sheva) must keep the script of the letters they attach to,
    // or a word would be cut apart in the middle. Spaces, punctuation and digits are Common, and
    // that includes the Arabic-Indic digit three.
    const Case cases[] = {
        {U'A', Script::Latin},     {U'é', Script::Latin},      {U'Δ', Script::Greek},
        {U'ά', Script::Greek},     {U'ド', Script::Japanese},  {U'ラ', Script::Japanese},
        {U'龍', Script::Japanese}, {U'ड', Script::Devanagari}, {U'्', Script::Devanagari},
        {U'ڈ', Script::Arabic},    {U'ی', Script::Arabic},     {U'ד', Script::Hebrew},
        {U'ְ', Script::Hebrew},     {U' ', Script::Common},     {U'7', Script::Common},
        {U'٣', Script::Common},    {U'!', Script::Common},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scriptOf(c.c), c.s) << std::uint32_t(c.c);
    EXPECT_TRUE(isRightToLeft(Script::Arabic));
    EXPECT_TRUE(isRightToLeft(Script::Hebrew));
    EXPECT_FALSE(isRightToLeft(Script::Devanagari));
}

class FontTest : public ::testing::Test {
protected:
    TextEngine& text = TextEngine::shared();
    // Skipping in SetUp also keeps the test body from running, so the bodies may assume that fonts
    // exist.
    void SetUp() override {
        if (!text.hasFonts())
            GTEST_SKIP() << "no fonts installed";
    }
    // Columns of a picture that have ink.
    static std::vector<float> inkByColumn(const Picture& p) {
        // Each entry is the sum of alpha down one column rather than a yes or no, so pictures can
        // be compared by how much ink a column holds.
        std::vector<float> out(std::size_t(p.width), 0.0f);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                out[std::size_t(x)] += p.at(x, y).a;
        return out;
    }
};

TEST_F(FontTest, EveryScriptHasItsNotoFace) {
    // The hyphen in "NotoSans-" matters: without it the Latin case would also accept a name such
    // as NotoSansCJK.
    const std::pair<Script, const char*> expected[] = {{Script::Latin, "NotoSans-"},
                                                       {Script::Japanese, "NotoSansCJK"},
                                                       {Script::Devanagari, "Devanagari"},
                                                       {Script::Arabic, "Arabic"},
                                                       {Script::Hebrew, "Hebrew"}};
    for (auto [script, part] : expected)
        EXPECT_NE(text.fontPath(script, false).find(part), std::string::npos) << text.fontPath(script, false);
    EXPECT_NE(text.fontPath(Script::Latin, true).find("Bold"), std::string::npos);
}

TEST_F(FontTest, DevanagariFormsConjuncts) {
    // Shaped as Devanagari, "ड्र" is one conjunct, narrower than the half-forms set side by side.
    TextStyle st;
    st.size = 34;
    float whole = text.measure("ड्र्यागन", st).x;
    // Separate calls cannot join letters across their borders, so this sum is the width without
    // the conjunct.
    float pieces = text.measure("ड्", st).x + text.measure("र्", st).x + text.measure("यागन", st).x;
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, pieces * 0.9f);
}

TEST_F(FontTest, HebrewRunsRightToLeft) {
    // "דב" must show bet on the left and dalet on the right.
    auto both = text.rasterizeLine("דב", 40, false);
    auto dalet = text.rasterizeLine("ד", 40, false);
    auto bet = text.rasterizeLine("ב", 40, false);
    ASSERT_FALSE(both->empty());
    auto ink = inkByColumn(*both);
    auto inkDalet = inkByColumn(*dalet), inkBet = inkByColumn(*bet);
    // Sets the columns of left and right side by side, with zero past both, and adds up how far
    // the real line differs. With left 20 columns wide and right 18, column 25 is compared with
    // right[5] and column 40 with 0.
    auto score = [&](const std::vector<float>& left, const std::vector<float>& right) {
        float diff = 0;
        for (std::size_t x = 0; x < ink.size(); ++x) {
            float want =
                x < left.size() ? left[x] : (x - left.size() < right.size() ? right[x - left.size()] : 0);
            diff += std::abs(ink[x] - want);
        }
        return diff;
    };
    // The string stores dalet first, so drawing it in storage order would make the other score the
    // smaller. Comparing two scores leaves room for small spacing differences that an exact match
    // would not.
    EXPECT_LT(score(inkBet, inkDalet), score(inkDalet, inkBet));
}

TEST_F(FontTest, LinesAreCachedAndMixedScriptsSplit) {
    std::size_t before = text.cachedLines();
    auto a = text.rasterizeLine("Cue: ドラゴン 3", 24, false);
    auto b = text.rasterizeLine("Cue: ドラゴン 3", 24, false);
    // The same pointer, not just equal pixels: the second call returned the first call's picture.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(text.cachedLines(), before + 1);
    // Each script's part takes room: the mixed line is as wide as its parts.
    TextStyle st;
    st.size = 24;
    float mixed = text.measure("Δράκων דְרָקוֹן", st).x;
    // The factor 0.9 applies to the Hebrew width alone, so the mixed line may fall short of the
    // full sum by up to a tenth of that part.
    EXPECT_GT(mixed, text.measure("Δράκων", st).x + text.measure("דְרָקוֹן", st).x * 0.9f);
}

TEST_F(FontTest, WrapsAtSpacesWithinTheWidth) {
    TextStyle st;
    st.size = 20;
    st.wrap = true;
    // A width of 0 sets no limit: the sentence stays on one line even with wrap on.
    TextLayout one = text.layout("the quick brown fox jumps over the lazy dog", st, 0);
    ASSERT_EQ(one.lines.size(), 1u);
    float width = one.lines[0].width;
    TextLayout wrapped = text.layout("the quick brown fox jumps over the lazy dog", st, width / 2.5f);
    EXPECT_GE(wrapped.lines.size(), 3u);
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.width, width / 2.5f + 0.5f);
        EXPECT_NE(line.text.front(), ' ');
    }
    EXPECT_GT(wrapped.size.y, one.size.y * 2.5f);
    // Line feeds break even without a width limit, and the empty line between "two" and "four"
    // counts as a line.
    TextLayout lines = text.layout("one\ntwo\n\nfour", st, 0);
    EXPECT_EQ(lines.lines.size(), 4u);
}

} // namespace
} // namespace zb
