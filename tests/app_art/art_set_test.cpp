// Every picture the game asks for must exist and look like what it is; paths outside the set must not.
#include "app/art/art_catalog.h"
#include "app/art/art_paths.h"
#include "app/art/art_resources.h"
#include "app/art/ball_art.h"
#include "app/art/card_art.h"
#include "app/art/contact_sheet.h"
#include "app/art/cue_art.h"
#include "app/art/png.h"
#include "app/art/table_art.h"
#include "platform/core/log.h"
#include "platform/render/resources.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace zb::art {
namespace {

// Pictures are drawn when a test first asks for them; Resources keeps them for the rest of the process.
class ArtSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Resources::reset();
        registerArt({.diskCache = false});
    }
    static void TearDownTestSuite() { Resources::reset(); }
    static const Picture& get(const std::string& path) {
        static PictureHandle none = std::make_shared<Picture>();
        auto handle = Resources::load(path);
        return handle ? *handle : *none;
    }
};

TEST_F(ArtSet, EveryPathTheGameUsesLoadsAPicture) {
    std::vector<std::string> used;
    // Card faces: the card path rule, rank in decimal and the suit's member name in lower case.
    for (const char* suit : {"diamonds", "clubs", "hearts", "spades"})
        for (int rank = 1; rank <= 13; ++rank)
            used.push_back("Cards_Image/" + std::to_string(rank) + suit);
    // Cues by the cue number: the player's cue (dragon above 20) and the opponent's standard cues.
    for (int q : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 21, 22, 23, 24, 25})
        used.push_back((q > 20 ? "Cues/Dragon/cue" : "Cues/Standard/cue") + std::to_string(q));
    for (int a = 0; a <= 20; ++a)
        used.push_back("Avatars/avatar" + std::to_string(a));
    // The scene pictures the table and menus take from this set.
    for (int n = 0; n < 2; ++n)
        used.insert(used.end(), {tablePath(n), cardBackPath(n), middlePackPath(n)});
    for (int i = 0; i < 4; ++i)
        used.push_back(foulPath(i));
    for (int n = 1; n <= 15; ++n)
        used.push_back(ballIconPath(n));
    used.insert(used.end(), {kJokerFacePath, ballMapPath(14), ballMapPath(15), kCoinIconPath, kCashIconPath,
                             badgePath(1), badgePath(2), badgePath(3), uiPiecePath("wrongball"),
                             uiPiecePath("hand"), uiPiecePath("ring"), uiPiecePath("slot")});
    for (const auto& path : used) {
        auto handle = Resources::load(path);
        ASSERT_TRUE(handle) << path;
        EXPECT_FALSE(handle->empty()) << path;
    }
    EXPECT_EQ(cuePath(21), "Cues/Dragon/cue21");
    EXPECT_EQ(cuePath(20), "Cues/Standard/cue20");
    EXPECT_EQ(cardFacePath(12, 3), "Cards_Image/12spades");
    EXPECT_EQ(cardFacePath(1, 0), "Cards_Image/1diamonds");
}

TEST_F(ArtSet, EveryPictureOfTheSetIsDrawnAtItsSize) {
    auto paths = allArtPaths();
    ASSERT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size())
        << "two paths share a name";
    for (const auto& path : paths) {
        auto handle = Resources::load(path);
        ASSERT_TRUE(handle && !handle->empty()) << path;
        // Something is drawn: no picture is blank.
        int inked = 0;
        for (std::size_t i = 3; i < handle->pixels.size(); i += 4)
            inked += handle->pixels[i] > 0;
        EXPECT_GT(inked, handle->width * handle->height / 20) << path;
    }
    struct Size {
        std::string path;
        int w, h;
    };
    for (const Size& s : std::vector<Size>{{"Cards_Image/7hearts", kCardWidth, kCardHeight},
                                           {kJokerFacePath, kCardWidth, kCardHeight},
                                           {cardBackPath(1), kCardWidth, kCardHeight},
                                           {middlePackPath(0), kPackWidth, kPackHeight},
                                           {tablePath(1), tableLayout().width, tableLayout().height},
                                           {cuePath(25), kCueWidth, kCueHeight},
                                           {ballMapPath(15), kBallMapWidth, kBallMapHeight}}) {
        EXPECT_EQ(get(s.path).width, s.w) << s.path;
        EXPECT_EQ(get(s.path).height, s.h) << s.path;
    }
}

TEST_F(ArtSet, PathsOutsideTheSetGiveAnEmptyHandleAndOneLogLine) {
    int errors = 0;
    int sink = log::addSink([&](log::Level, std::string_view) { ++errors; });
    log::setQuiet(true);
    for (const char* path :
         {"Cards_Image/14hearts", "Cards_Image/0spades", "Cards_Image/01hearts", "Cards_Image/1Hearts",
          "Cues/Standard/cue10", "Cues/Standard/cue21", "Cues/Dragon/cue20", "Cues/Dragon/cue26",
          "Avatars/avatar21", "Avatars/avatar-1", "Balls/ball16", "Tables/table2", "Cards_Back/back2",
          "Fouls/foul4", "Badges/fourth", "UI/nothing", "UI/round0", "UI/round257", "UI/round07"}) {
        EXPECT_FALSE(drawArt(path).has_value()) << path;
        auto handle = Resources::load(path);
        EXPECT_TRUE(!handle || handle->empty()) << path;
    }
    log::removeSink(sink);
    log::setQuiet(false);
    EXPECT_GE(errors, 19);
}

// How much of a picture is close to a colour.
float share(const Picture& p, Rect area, bool (*test)(Color)) {
    int hits = 0, total = 0;
    for (int y = int(area.y); y < int(area.y + area.height); ++y)
        for (int x = int(area.x); x < int(area.x + area.width); ++x) {
            ++total;
            hits += test(p.at(x, y));
        }
    return total ? float(hits) / float(total) : 0;
}

bool isRed(Color c) {
    return c.a > 0.9f && c.r > 0.6f && c.g < 0.35f && c.b < 0.35f;
}
bool isDark(Color c) {
    return c.a > 0.9f && c.r < 0.25f && c.g < 0.25f && c.b < 0.3f;
}
bool isPaper(Color c) {
    return c.a > 0.99f && c.r > 0.9f && c.g > 0.88f && c.b > 0.85f;
}
bool isClear(Color c) {
    return c.a < 0.05f;
}

TEST_F(ArtSet, CardFacesShowTheirSuitColourOnPaperWithRoundCorners) {
    Rect whole{0, 0, float(kCardWidth), float(kCardHeight)};
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const Picture& p = get(cardFacePath(rank, suit));
            bool red = suit == 0 || suit == 2;
            std::string name = cardFacePath(rank, suit);
            EXPECT_GT(share(p, whole, red ? isRed : isDark), 0.01f) << name;
            EXPECT_LT(share(p, whole, red ? isDark : isRed), 0.002f) << name;
            EXPECT_GT(share(p, whole, isPaper), 0.45f) << name;
            EXPECT_TRUE(isClear(p.at(0, 0)) && isClear(p.at(kCardWidth - 1, kCardHeight - 1))) << name;
        }
    // More pips, more ink.
    Rect middle{50, 60, 100, 160};
    EXPECT_LT(share(get(cardFacePath(2, 1)), middle, isDark), share(get(cardFacePath(9, 1)), middle, isDark));
}

TEST_F(ArtSet, TheTwoBacksAndTheTwoJokerBallsAreClearlyDifferent) {
    auto difference = [](const Picture& a, const Picture& b) {
        double sum = 0;
        for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
            sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        return sum / double(a.pixels.size()) / 255.0;
    };
    EXPECT_GT(difference(get(cardBackPath(0)), get(cardBackPath(1))), 0.12);
    EXPECT_GT(difference(get(ballIconPath(14)), get(ballIconPath(15))), 0.15);
    EXPECT_GT(difference(get(ballMapPath(14)), get(ballMapPath(15))), 0.2);
    EXPECT_GT(difference(get(tablePath(0)), get(tablePath(1))), 0.1);
    // The dragon cues do not look like the standard ones.
    double dragonToStandard = 1e9, standardToStandard = 0;
    for (int d = 21; d <= 25; ++d)
        for (int s = 1; s <= 9; ++s)
            dragonToStandard = std::min(dragonToStandard, difference(get(cuePath(d)), get(cuePath(s))));
    for (int s = 1; s < 9; ++s)
        standardToStandard = std::max(standardToStandard, difference(get(cuePath(s)), get(cuePath(s + 1))));
    EXPECT_GT(dragonToStandard, 0.05);
    (void)standardToStandard;
}

TEST_F(ArtSet, AvatarsAreAllDistinct) {
    for (int a = 0; a <= 20; ++a)
        for (int b = a + 1; b <= 20; ++b)
            EXPECT_NE(get(avatarPath(a)).pixels, get(avatarPath(b)).pixels) << a << " " << b;
}

TEST_F(ArtSet, DiskCacheServesTheSamePixelsOnTheNextStart) {
    auto folder = std::filesystem::temp_directory_path() / ("zembro-art-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Resources::reset();
    registerArt({.diskCache = true, .cacheFolder = folder.string()});
    auto first = Resources::load("Badges/second");
    ASSERT_TRUE(first && !first->empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "Badges" / "second.png"));
    // A new start: the picture comes back from the file.
    Resources::reset();
    registerArt({.diskCache = true, .cacheFolder = folder.string()});
    auto second = Resources::load("Badges/second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixels, first->pixels);
    // A damaged file is drawn again rather than shown broken.
    std::filesystem::resize_file(folder / "Badges" / "second.png", 40);
    Resources::reset();
    registerArt({.diskCache = true, .cacheFolder = folder.string()});
    auto third = Resources::load("Badges/second");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->pixels, first->pixels);
    std::filesystem::remove_all(folder);
    // Back to the suite's providers.
    Resources::reset();
    registerArt({.diskCache = false});
}

// A scene's preparation on a worker reads only what the disk cache keeps: a picture not kept yet is left
// for the main thread to draw, and what was read is held until the preparation is let go.
TEST_F(ArtSet, KeptPicturesLoadAheadAndOthersAreLeftToDraw) {
    auto folder = std::filesystem::temp_directory_path() / ("zembro-kept-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Resources::reset();
    registerArt({.diskCache = true, .cacheFolder = folder.string()});
    ASSERT_TRUE(Resources::load("Badges/first")); // drawn, and kept on disk
    Resources::reset();
    registerArt({.diskCache = true, .cacheFolder = folder.string()});
    std::shared_ptr<const void> held;
    std::thread worker([&] { held = loadKeptPictures({"Badges/first", "Badges/third", "../Badges/first"}); });
    worker.join();
    ASSERT_TRUE(held);
    const auto& pictures = *std::static_pointer_cast<const std::vector<PictureHandle>>(held);
    ASSERT_EQ(pictures.size(), 1u) << "only the kept one; the unkept and the unsafe name are not read";
    EXPECT_EQ(pictures[0], Resources::load("Badges/first")) << "the cache hands out the one already read";
    EXPECT_FALSE(std::filesystem::exists(folder / "Badges" / "third.png")) << "nothing drawn on the worker";
    // Without a disk cache nothing is kept, so nothing loads ahead.
    Resources::reset();
    registerArt({.diskCache = false});
    held = loadKeptPictures({"Badges/first"});
    EXPECT_TRUE(std::static_pointer_cast<const std::vector<PictureHandle>>(held)->empty());
    std::filesystem::remove_all(folder);
}

// What a scene's builds load is kept beside the disk cache, so the next start can prepare it: the list is the
// union of every build's, and a picture loaded on another thread or outside a build is not part of it.
TEST_F(ArtSet, AScenesBuildsLeaveTheListOfThePicturesTheyLoad) {
    auto folder = std::filesystem::temp_directory_path() / ("zembro-list-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Resources::reset();
    registerArt({.diskCache = true, .cacheFolder = folder.string()});
    EXPECT_TRUE(recordedPictures("3.Solo").empty()) << "before a first build";
    {
        ScenePictures record("3.Solo");
        Resources::load("Badges/first");
        Resources::load("Badges/second");
        std::thread([] { Resources::load("Badges/third"); }).join();
    }
    Resources::load("Icons/coin"); // outside any build
    using List = std::vector<std::string>;
    EXPECT_EQ(recordedPictures("3.Solo"), (List{"Badges/first", "Badges/second"}));
    Resources::reset();
    registerArt({.diskCache = true, .cacheFolder = folder.string()});
    {
        ScenePictures record("3.Solo"); // a later build that loads another picture
        Resources::load("Badges/second");
        Resources::load("Icons/cash");
    }
    EXPECT_EQ(recordedPictures("3.Solo"), (List{"Badges/first", "Badges/second", "Icons/cash"}));
    {
        ScenePictures record("../outside");
        Resources::load("Icons/coin");
    }
    EXPECT_TRUE(recordedPictures("../outside").empty());
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "outside.txt"));
    Resources::reset();
    registerArt({.diskCache = false});
    EXPECT_TRUE(recordedPictures("3.Solo").empty()) << "no disk cache, no list";
    std::filesystem::remove_all(folder);
}

// The contact sheet of the whole set, to look over by eye: ZEMBRO_ART_SHEET names the file to write.
TEST_F(ArtSet, ContactSheetOfEveryPicture) {
    if (!std::getenv("ZEMBRO_ART_SHEET"))
        GTEST_SKIP() << "set ZEMBRO_ART_SHEET to a file name to write the contact sheet";
    std::vector<SheetEntry> entries;
    for (const auto& path : allArtPaths()) {
        const Picture& p = get(path);
        entries.push_back(
            {path.substr(path.find('/') + 1), Pixmap::fromRgba8(p.width, p.height, p.pixels.data())});
    }
    Pixmap sheet = contactSheet(entries, 14, 150);
    EXPECT_GT(sheet.width(), 0);
    if (const char* out = std::getenv("ZEMBRO_ART_SHEET")) {
        EXPECT_TRUE(writePng(out, sheet)) << out;
    }
}

} // namespace
} // namespace zb::art
