// The tables' header and controls at three window sizes (16:9, a smaller 16:9 and a taller 4:3), with the
// widest values a match can show (long names, a large prize and balance, eleven counted cards in each
// hand): no two pieces overlap, each lies inside the window, and each turn ring stays round its avatar.
#include "app/art/art_resources.h"
#include "app/scenes/table_header.h"
#include "app/scenes/table_scene.h"
#include "game/card.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_view.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "table/cue_controller.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <vector>

namespace {

using zb::Rect;
using zb::Vec2;

// One measured object: the name is used in failure messages, the rectangle in the comparisons.
struct Piece {
    std::string name;
    Rect rect; // screen pixels, y up
};

// Builds the view that rectOf needs to turn world sizes into pixels. The scale is the inverse of
// the camera's: 0.01 units per pixel gives 100 pixels per unit. The view points at the camera,
// which must outlive it, and holds for one window size only, so piecesAt makes a new one after
// each resize.
zb::RenderView viewOf(const zb::Camera& camera) {
    zb::RenderView view;
    view.camera = &camera;
    view.viewport = camera.pixelRect();
    view.pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    view.cameraPosition = camera.object().position();
    return view;
}

// Takes the margin off all four sides. A side too short for it becomes 0 and never negative: 10 x
// 3 shrunk by 2 gives 6 x 0.
Rect shrunk(Rect r, float by) {
    return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

// More than half a pixel in common each way (cards laid a card's width apart touch, and that is fine).
bool overlap(Rect a, Rect b) {
    // With a spanning 0 to 10, a neighbour starting at 9.5 only touches, since 9.5 + 0.5 is not
    // below 10, while one starting at 9.4 overlaps. Both axes must pass for the pieces to count as
    // overlapping.
    constexpr float kTouch = 0.5f;
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
}

Vec2 centre(Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string describe(Rect r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

// Where an object draws: its screen rectangle, or its renderer's box less the renderer's safety margin.
std::optional<Rect> rectOf(const zb::Object& o, const zb::RenderView& view) {
    // Canvas objects are asked first because their rectangle is already in screen pixels and needs
    // neither view nor margin. A RectTransform outside a canvas falls through to the renderers.
    if (auto* rect = o.getComponent<zb::RectTransform>(); rect && zb::UiCanvas::of(o))
        return rect->screenRect();
    if (auto* text = o.getComponent<zb::TextLabel>()) {
        // An empty label draws nothing, which piecesAt reports as a failure for a listed piece.
        if (text->text().empty())
            return std::nullopt;
        if (auto r = text->pixelBounds(view))
            return shrunk(*r, 4);
    }
    // Reached by objects without a label, and by those whose label gave no bounds.
    if (auto* sprite = o.getComponent<zb::SpriteRenderer>())
        if (auto r = sprite->pixelBounds(view))
            return shrunk(*r, 2);
    return std::nullopt;
}

// Advances the game in fixed steps of 0.05 s without real waiting, so 3 seconds take about 60
// frames and the outcome does not hang on the machine's speed.
void run(zb::Engine& e, float seconds) {
    for (float t = 0; t < seconds; t += 0.05f)
        e.frame(0.05f);
}

// A deck holding a single spade, the form in which SolFaultDeck and FaultDeck2V are handed an
// extra card below.
CardDeck oneCard(int rank) {
    CardDeck d;
    d.Add(Card(Card::Suit::Spades, rank));
    return d;
}

// One case for piecesAt: the flag selects which hands and jokers are measured, and the names are
// looked up in the loaded scene, where a missing one fails the test.
struct Table {
    bool solo;
    // Each piece of the header and controls by its object name.
    std::vector<std::string> pieces;
};

// A name must match its object in the scene exactly, spelling included. A new header piece or
// control is checked only once it is listed here; cards and jokers are added by piecesAt.
const std::vector<Table> kTables = {
    {true,
     {"myAvatarRing",
      "MyNameText",
      "MyCoinsIcon",
      "MyCoinsText",
      "PrizeIcon",
      "CommonPirzeText",
      "JokerIcon",
      "JokerLabelText",
      "CardsLeftCountText",
      "DroppedCardsCount",
      "RedCardSlot0",
      "RedCardSlot1",
      "RedCardSlot2",
      "RedCardSlot3",
      "RedCardCountText",
      "Minutes",
      "Seconds",
      "MenuButton",
      "ShowNumbersButton",
      "CueSpinButton",
      "ShotBarPanel",
      "AccuBar",
      "Net"}},
    {false, {"myAvatarRing",         "oppAvatarRing",        "MyNameText",         "OppNameText",
             "L_CardsLeftCountText", "R_CardsLeftCountText", "L_RedCardSlot0",     "L_RedCardSlot1",
             "L_RedCardSlot2",       "L_RedCardSlot3",       "R_RedCardSlot0",     "R_RedCardSlot1",
             "R_RedCardSlot2",       "R_RedCardSlot3",       "L_RedCardCountText", "R_RedCardCountText",
             "CommonPirzeText",      "L_JokerUint",          "R_JokerUint",        "MenuButton",
             "ShowNumbersButton",    "CueSpinButton",        "ShotBarPanel",       "Net"}},
};

// Both layout tests go through these sizes on one loaded scene, so they also check that the layout
// follows a resize.
const std::vector<Vec2> kWindows = {{1280, 720}, {1024, 576}, {1280, 960}};

// Art is registered once for the whole suite, before any scene is built, and taken away after the
// last test.
class TableHudLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        zb::log::setQuiet(true);
        zb::Settings::shared().set("first_start_help", "0");
        zb::art::registerArt({false, {}});
    }
    static void TearDownTestSuite() { zb::art::unregisterArt(); }
};

// The pieces of one table, drawn for a window of `window` pixels.
std::vector<Piece> piecesAt(zb::Engine& engine, const Table& table, Vec2 window, bool withCards = true) {
    zb::Camera* camera = zb::Camera::main(engine);
    // The camera and every canvas must be given the same size, as the pieces of both are compared
    // in one set of screen pixels.
    camera->overrideScreenSize(window);
    for (auto* canvas : engine.findComponents<zb::UiCanvas>())
        canvas->overrideScreenSize(window);
    engine.frame(0.0f); // the screen-anchored rings follow the new size
    zb::RenderView view = viewOf(*camera);
    std::vector<Piece> out;
    for (const std::string& name : table.pieces) {
        zb::Object* o = engine.find(name);
        // A missing object is recorded as a failure and skipped, so the remaining pieces are still
        // measured. The result can then be shorter than the list of names.
        EXPECT_NE(o, nullptr) << name;
        if (!o)
            continue;
        auto r = rectOf(*o, view);
        EXPECT_TRUE(r.has_value()) << name << " draws nothing";
        if (r)
            out.push_back({name, *r});
    }
    if (!withCards)
        return out;
    // The cards manager is touched only when cards are wanted; it must exist by then, so a table
    // scene has to be loaded first.
    CardsManager& cards = *CardsManager::Instance;
    auto addHand = [&](const CardDeck& hand, const std::string& side) {
        // Cards without an object, or whose object draws nothing, are left out without a failure;
        // the hand sizes are checked in the test itself.
        for (const Card& c : hand.cards)
            if (c.cardObject)
                if (auto r = rectOf(*c.cardObject, view))
                    out.push_back({side + " card " + std::to_string(c.rank), *r});
    };
    // Only the JokerFace child is measured. A null joker, or one without that child, adds nothing.
    auto addJoker = [&](zb::Object* joker, const std::string& name) {
        if (zb::Object* face = joker ? joker->findChild("JokerFace") : nullptr)
            if (auto r = rectOf(*face, view))
                out.push_back({name, *r});
    };
    if (table.solo) {
        addHand(cards.SoloDeck, "solo");
        addJoker(cards.joker1, "joker card");
    } else {
        addHand(cards.leftDeck, "left");
        addHand(cards.rightDeck, "right");
        addJoker(cards.joker1, "left joker card");
        addJoker(cards.joker2, "right joker card");
    }
    return out;
}

} // namespace

// Each table is built afresh, filled to its widest state and then measured at every window size,
// so the deal and the extra cards are played once per table and not once per window.
TEST_F(TableHudLayout, NoPiecesOverlapAndAllLieInsideTheWindowAtThreeSizes) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.solo ? "solo" : "two-player");
        zb::Prefs::useFile("");
        // The game manager is shared by the whole process, so it is reset before use to drop what
        // the previous table or test left. The reference is taken after the reset, and the fields
        // are filled in before the scene loads.
        GameManager::ResetInstance();
        GameManager& gm = GameManager::Instance();
        gm.Solo = table.solo;
        gm.OppBot = !table.solo;
        // The widest texts: display names of the longest length the back-end allows, large sums.
        gm.MyUserName = "Maximilian_Wolfgang_Berg1";
        // Both names are 25 characters long; the check further down relies on their being too long
        // for their places.
        gm.OppUserName = "Konstantinos_Papadopoulo2";
        gm.MyCoins = 99999999;
        gm.commonCoins = 500000;
        gm.jokerPayoutCoins = 25000;
        // A fixed seed, set before the scene is built, makes the random draws repeat from run to
        // run.
        zb::random::seed(11);
        zb::Engine engine;
        zb::PhysicsWorld world;
        engine.addSystem(world);
        // Both scenes are registered, but only the one for this table is loaded.
        engine.registerScene("3.Solo", buildSoloScene);
        engine.registerScene("4.Online", buildOnlineScene);
        engine.loadScene(table.solo ? "3.Solo" : "4.Online");
        run(engine, 16); // the deal
        CardsManager& cards = *CardsManager::Instance;
        // Four red cards' extra cards in each hand, the most a hand can count.
        auto* twoPlayer = engine.findComponent<CueController>();
        // Solo has one hand and needs one pass. The two-player table takes a pass for each side,
        // with isLocalPlayer switched first, so that both hands receive their extra cards.
        for (bool local : {true, false}) {
            if (table.solo && !local)
                break;
            if (twoPlayer)
                twoPlayer->isLocalPlayer = local;
            // Adds ranks 2, 3, 4 and 5, one at a time, running the game for 3 seconds after each
            // before the next is given.
            for (int k = 0; k < 4; ++k) {
                table.solo ? cards.SolFaultDeck(oneCard(2 + k)) : cards.FaultDeck2V(oneCard(2 + k));
                run(engine, 3);
            }
        }
        // Put back to the local player after the last pass, so the layout is measured from that
        // side.
        if (twoPlayer)
            twoPlayer->isLocalPlayer = true;
        run(engine, 3);
        for (const CardDeck* hand : {&cards.SoloDeck, &cards.leftDeck, &cards.rightDeck}) {
            // Picks the hands in play: on the solo table only SoloDeck satisfies this, on the
            // two-player table only leftDeck and rightDeck. Each must hold 7 + 4 = 11 cards,
            // otherwise the layout would be tested with less than its widest content.
            if (table.solo == (hand == &cards.SoloDeck)) {
                EXPECT_EQ(hand->cards.size(), 11u) << "seven dealt and four extra cards";
            }
        }

        for (Vec2 window : kWindows) {
            SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
            std::vector<Piece> pieces = piecesAt(engine, table, window);
            // The window starts at 0, 0, so its width and height are also its right and top limits
            // in the checks below.
            Rect screen{0, 0, window.x, window.y};
            for (const Piece& p : pieces) {
                EXPECT_GE(p.rect.x, screen.x) << p.name << " " << describe(p.rect);
                EXPECT_GE(p.rect.y, screen.y) << p.name << " " << describe(p.rect);
                EXPECT_LE(p.rect.x + p.rect.width, screen.width) << p.name << " " << describe(p.rect);
                EXPECT_LE(p.rect.y + p.rect.height, screen.height) << p.name << " " << describe(p.rect);
            }
            // Starting j at i + 1 compares each pair once and no piece with itself: four pieces
            // give six comparisons.
            for (std::size_t i = 0; i < pieces.size(); ++i)
                for (std::size_t j = i + 1; j < pieces.size(); ++j)
                    EXPECT_FALSE(overlap(pieces[i].rect, pieces[j].rect))
                        << pieces[i].name << " " << describe(pieces[i].rect) << " overlaps " << pieces[j].name
                        << " " << describe(pieces[j].rect);
            // The names were cut to their places.
            for (const char* name : {"MyNameText", "OppNameText"}) {
                // A name label the scene does not have is passed over here; those listed in
                // kTables were already required by piecesAt.
                zb::Object* o = engine.find(name);
                if (o) {
                    EXPECT_NE(o->getComponent<zb::TextLabel>()->text().find("\u2026"), std::string::npos)
                        << name;
                }
            }
        }
        // The world is declared after the engine and so is destroyed first; it is removed here so
        // that the engine does not keep a system that is gone.
        engine.removeSystem(world);
    }
}

TEST_F(TableHudLayout, EachTurnRingStaysRoundItsAvatarAtEveryWindowSize) {
    zb::Prefs::useFile("");
    GameManager::ResetInstance();
    GameManager::Instance().Solo = false;
    GameManager::Instance().OppBot = true;
    zb::Engine engine;
    zb::PhysicsWorld world;
    engine.addSystem(world);
    engine.registerScene("4.Online", buildOnlineScene);
    engine.loadScene("4.Online");
    // A single frame is enough, as no cards are measured and the deal need not finish.
    engine.frame(0.05f);
    for (Vec2 window : kWindows) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        // The order matters: clock, drawn ring and avatar for one side, then the same three for
        // the other. The loops below find them by position, side * 3 + k, so the second side is at
        // 3, 4 and 5.
        Table rings{false,
                    {"imageClock1", "myAvatarRing", "myAvatar", "imageClock2", "oppAvatarRing", "oppAvatar"}};
        std::vector<Piece> p = piecesAt(engine, rings, window, false);
        // Must stop the test on failure, because piecesAt leaves out what it cannot measure and
        // the indexing below would then run past the end or pair the wrong pieces.
        ASSERT_EQ(p.size(), 6u);
        for (int side = 0; side < 2; ++side) {
            const Piece& clock = p[std::size_t(side * 3)];
            for (int k = 1; k < 3; ++k) {
                const Piece& other = p[std::size_t(side * 3 + k)];
                // The distance between the centres must stay below 1.5 pixels: an offset of 1
                // pixel each way gives about 1.41 and passes, 2 pixels along one axis fails.
                Vec2 d = centre(clock.rect) - centre(other.rect);
                EXPECT_LT(std::hypot(d.x, d.y), 1.5f)
                    << clock.name << " and " << other.name << " are not concentric";
            }
            // The turn ring covers the drawn ring, and the avatar fits in the hole.
            const Piece& ring = p[std::size_t(side * 3 + 1)];
            // For a drawn ring 100 pixels wide, the clock may be 98 to 102 wide and the avatar
            // must be narrower than 82.
            const Piece& avatar = p[std::size_t(side * 3 + 2)];
            EXPECT_NEAR(clock.rect.width, ring.rect.width, 2.0f) << clock.name;
            EXPECT_LT(avatar.rect.width, ring.rect.width * 0.82f) << avatar.name;
        }
    }
    engine.removeSystem(world);
}

TEST(FittedName, LongNamesAreCutWithAnEllipsisAndShortOnesKept) {
    struct Case {
        std::string name;
        float width;
        bool cut;
    };
    const Case cases[] = {
        {"Ann", 2.0f, false},
        {"Maximilian_Wolfgang_Berg1", 2.0f, true},
        {"Ærøskøbing_Ærøskøbing_Ærø", 1.5f, true}, // letters of more than one byte are never split
        {"Bo", 0.01f, true},                       // no room at all: nothing but what fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the name and the width vary between cases; the other two arguments stay the same.
        std::string shown = FittedName::fit(c.name, 0.26f, false, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, c.name);
            continue;
        }
        EXPECT_NE(shown, c.name);
        // With almost no room the result may be empty, which is accepted; the checks inside apply
        // only when something is shown.
        if (!shown.empty()) {
            // The ellipsis takes three bytes in UTF-8, so the last three bytes are compared and
            // then dropped to get the kept part of the name.
            EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
            // rfind with position 0 can match only at the start, so a result of 0 means the kept
            // part begins the name. An ellipsis alone leaves an empty part, which also passes.
            EXPECT_EQ(c.name.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << "a start of the name";
        }
    }
}
