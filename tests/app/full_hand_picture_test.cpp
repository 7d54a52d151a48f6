// The largest hands a table can hold (eleven counted cards: seven dealt, four red-card extras), drawn at
// 1280x720 on the real table scenes: every card lies apart from its neighbours and inside the screen, and
// the picture is written for a look.
#include "app/art/art_resources.h"
#include "app/scenes/table_scene.h"
#include "game/card.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using Suit = Card::Suit;

namespace {

CardDeck oneCard(Suit suit, int rank) {
    CardDeck d;
    d.Add(Card(suit, rank));
    return d;
}

void run(zb::Engine& e, float seconds) {
    for (float t = 0; t < seconds; t += 0.05f)
        e.frame(0.05f);
}

// Centres of a hand's cards along the row, in order.
std::vector<float> rowOf(const CardDeck& hand) {
    std::vector<float> xs;
    for (const Card& c : hand.cards)
        if (c.cardObject)
            xs.push_back(c.cardObject->position().x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

} // namespace

TEST(FullHandPicture, ElevenCountedCardsFitApartOnBothTables) {
    zb::log::setQuiet(true);
    zb::Settings::shared().set("first_start_help", "0"); // the table itself, not its help
    zb::art::registerArt({false, {}});
    for (bool solo : {true, false}) {
        SCOPED_TRACE(solo ? "solo" : "two-player");
        zb::Prefs::useFile("");
        GameManager::ResetInstance();
        GameManager::Instance().Solo = solo;
        GameManager::Instance().OppBot = !solo;
        zb::random::seed(11);
        zb::Engine engine;
        zb::RenderOptions options;
        options.backend = zb::RenderBackend::Offscreen;
        zb::RenderSystem render(options);
        zb::PhysicsWorld world;
        engine.addSystem(render);
        engine.addSystem(world);
        engine.registerScene("3.Solo", buildSoloScene);
        engine.registerScene("4.Online", buildOnlineScene);
        engine.loadScene(solo ? "3.Solo" : "4.Online");
        run(engine, 16); // the deal
        CardsManager& cards = *CardsManager::Instance;
        // Four red cards' extra cards, as a fourth foul would leave the hand.
        for (int k = 0; k < 4; ++k) {
            solo ? cards.SolFaultDeck(oneCard(Suit::Spades, 2 + k))
                 : cards.FaultDeck2V(oneCard(Suit::Spades, 2 + k));
            run(engine, 3);
        }
        CardDeck& hand = solo ? cards.SoloDeck : cards.leftDeck;
        std::vector<float> xs = rowOf(hand);
        ASSERT_GE(xs.size(), 11u) << "seven dealt and four extra cards";
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_GE(xs[i] - xs[i - 1], cards.cardSize.x - 1e-3f)
                << "cards " << i - 1 << " and " << i << " overlap";
        // Inside the 16:9 view (16 units wide, centred on x = 0).
        EXPECT_GE(xs.front() - cards.cardSize.x / 2, -8.0f);
        EXPECT_LE(xs.back() + cards.cardSize.x / 2, 8.0f);
        std::string path =
            std::string(::testing::TempDir()) + (solo ? "solo" : "online") + "-eleven-cards.png";
        EXPECT_TRUE(render.saveScreenshot(engine, path)) << path;
        std::printf("picture: %s\n", path.c_str());
    }
    zb::art::unregisterArt();
}
