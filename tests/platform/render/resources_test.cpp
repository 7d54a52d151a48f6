/*
 * Checks how pictures are obtained by path, cached, released and transformed. A load asks the
 * provider with the longest matching prefix and keeps the result, so the tests count provider
 * calls to tell a cached picture from a newly made one. The store and the log are shared by the
 * whole program, so the fixture resets them around each test and gathers error lines for the tests
 * to inspect.
 */
#include "platform/core/log.h"
#include "platform/render/image_ops.h"
#include "platform/render/picture_io.h"
#include "platform/render/resources.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace zb {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    std::vector<std::string> errors;
    int sink = 0;
    void SetUp() override {
        Resources::reset();
        // Quiet mode does not stop sinks: the tests below still expect error lines to arrive in
        // `errors`.
        log::setQuiet(true);
        sink = log::addSink([this](log::Level l, std::string_view line) {
            if (l == log::Level::Error)
                errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        log::removeSink(sink);
        log::setQuiet(false);
        Resources::reset();
    }
};

TEST_F(ResourcesTest, ProvidersByLongestPrefixAndCached) {
    int cardCalls = 0, anyCalls = 0;
    Resources::registerProvider("Cards_Image/", [&](std::string_view path) -> std::optional<Picture> {
        ++cardCalls;
        if (path == "Cards_Image/1diamonds")
            return Picture(4, 6, Color(1, 0, 0));
        return std::nullopt;
    });
    // An empty prefix matches every path, so this provider serves as the fallback for paths
    // without a longer match.
    Resources::registerProvider("", [&](std::string_view path) -> std::optional<Picture> {
        ++anyCalls;
        if (path.starts_with("Cues/"))
            return Picture(2, 2, Color(0, 1, 0));
        return std::nullopt;
    });
    PictureHandle card = Resources::load("Cards_Image/1diamonds");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width, 4);
    // The same address and a count still at 1 show that the second load came from the cache.
    EXPECT_EQ(Resources::load("Cards_Image/1diamonds").get(), card.get());
    EXPECT_EQ(cardCalls, 1);
    // The fallback also matched the card's path but was not asked, because the longer prefix won.
    EXPECT_EQ(anyCalls, 0);
    EXPECT_TRUE(Resources::load("Cues/Standard/cue3"));
    EXPECT_EQ(anyCalls, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ResourcesTest, MissingGivesAnEmptyHandleAndOneLogLine) {
    Resources::registerProvider("Avatars/", [](std::string_view) { return std::optional<Picture>(); });
    EXPECT_FALSE(Resources::exists("Avatars/avatar99"));
    EXPECT_TRUE(errors.empty()); // asking is not an error
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Resources::load("Avatars/avatar99"));
    // Three failed loads leave one line, so a picture requested every frame does not flood the
    // log. The assertion also guards the access to errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Avatars/avatar99"), std::string::npos);
    // A provider that throws is a missing picture too, not a crash.
    Resources::registerProvider("Bad/", [](std::string_view) -> std::optional<Picture> {
        throw std::runtime_error("broken generator");
    });
    EXPECT_FALSE(Resources::load("Bad/x"));
}

TEST_F(ResourcesTest, AddedPicturesAndPngRoundTrip) {
    Picture p(3, 2, Color(0, 0, 1, 0.5f));
    p.set(0, 0, Color(1, 1, 0, 1));
    std::string path = (std::filesystem::temp_directory_path() / "zembro_render_roundtrip.png").string();
    ASSERT_TRUE(savePng(p, path));
    auto back = loadPng(path);
    // Removed before the result is checked, so a failed load does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(back);
    // PNG is lossless, so the stored pixels, the half-transparent ones included, must match
    // exactly.
    EXPECT_EQ(back->pixels, p.pixels);
    Resources::add("Gen/x", *back);
    EXPECT_EQ(Resources::load("Gen/x")->width, 3);
    EXPECT_FALSE(loadPng("/nonexistent/none.png"));
}

TEST_F(ResourcesTest, PicturesNobodyHoldsAreLetGoAndMadeAgainWhenAskedFor) {
    int calls = 0;
    Resources::registerProvider("Art/", [&](std::string_view) -> std::optional<Picture> {
        ++calls;
        return Picture(10, 10, Color(1, 0, 0));
    });
    Resources::add("Gen/made", Picture(2, 2, Color(0, 1, 0)));
    // Keeping this handle is what protects the picture; the next load drops its handle at once,
    // leaving only the cache to hold that one.
    PictureHandle held = Resources::load("Art/held");
    (void)Resources::load("Art/shown-once");
    EXPECT_EQ(calls, 2);

    // The result is the number of bytes freed: 10 by 10 pixels at 4 bytes each, 400.
    EXPECT_EQ(Resources::releaseUnused(), 10u * 10u * 4u) << "only the picture nobody holds";
    EXPECT_EQ(Resources::releaseUnused(), 0u);
    EXPECT_EQ(Resources::load("Art/held").get(), held.get()) << "a held picture stays the same picture";
    EXPECT_TRUE(Resources::load("Gen/made")) << "an added picture has no provider to make it again";
    // Still 2, so the held picture came from the cache and not from its provider.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Resources::load("Art/shown-once"));
    EXPECT_EQ(calls, 3) << "made again by its provider";
    EXPECT_TRUE(errors.empty());
}

TEST(PictureTest, CopiesAreNewPicturesAndEditsAreVersioned) {
    Picture a(2, 2, Color::white());
    Picture b = a;
    // A copy has equal pixels but its own serial, so the two can be told apart by identity.
    EXPECT_NE(a.serial(), b.serial());
    std::uint64_t v = a.version();
    a.set(0, 0, Color::black());
    a.markModified();
    EXPECT_GT(a.version(), v);
    EXPECT_TRUE(b.isOpaque());
    b.set(1, 1, Color::clear());
    // The answer follows the pixels just set, even though markModified() was not called on `b`.
    EXPECT_FALSE(b.isOpaque());
}

TEST(ImageOpsTest, ResizingKeepsColourAtTransparentEdges) {
    // A red square on a clear background: averaging must not darken the red (premultiplied alpha).
    Picture p(8, 8);
    for (int y = 3; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            p.set(x, y, Color(1, 0, 0));
    Picture half = downsampleHalf(p);
    ASSERT_EQ(half.width, 4);
    // This pixel averages source pixels 2 and 3 in both directions, of which only (3, 3) is red:
    // alpha becomes 1/4 while red stays 1. A plain average would give red 0.25.
    Color edge = half.at(1, 1);
    EXPECT_NEAR(edge.r, 1, 0.01f);
    EXPECT_NEAR(edge.a, 0.25f, 0.02f);
    Picture sized = resizeArea(p, {0, 0, 8, 8}, 3, 5);
    EXPECT_EQ(sized.width, 3);
    EXPECT_EQ(sized.height, 5);
    // Turned by 45 degrees, the 8-pixel square has a diagonal of about 11.3, which fits the
    // 14-pixel result. Its centre lands near (7, 7), and the corners stay clear.
    Picture turned = rotateScaled(p, {0, 0, 8, 8}, 8, 8, 45, false, false, 14, 14);
    EXPECT_NEAR(turned.at(7, 7).r, 1, 0.01f);
    EXPECT_LT(turned.at(0, 0).a, 0.01f);
}

} // namespace
} // namespace zb
