/*
 * Plays a looping show of the card moves, a solo table and then a two-player table, on the same
 * dealer and card manager setup that other scenes use. CardsDemoMatch serves as both of the
 * manager's hook interfaces: calls from the manager change its counters and raise its flags.
 * CardsDemoDirector runs one coroutine that resets the match, starts a deal, waits for a flag or a
 * fixed time, and strikes cards from the hands. The scene builder has to connect labels, hooks and
 * pointers before the director starts, as they are used without null checks.
 */
#include "app/scenes/cards_demo.h"

#include "app/art/art_paths.h"
#include "app/art/card_art.h"
#include "app/scenes/card_scene_kit.h"
#include "game/card_dealer.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"

#include <string>

namespace {

// ---- scene values (world units; the camera shows 12.8 x 7.2) ----
constexpr float kCameraHalfHeight = 3.6f;
constexpr zb::Color kBackground = zb::Color::rgba8(10, 40, 28);
constexpr zb::Color kFelt = zb::Color::rgba8(18, 92, 60);
// Around its centre the felt reaches from y -1.75 to 1.85, so the drop rows at y 0 lie on it and
// the hand rows at y -2.75 lie below it.
constexpr zb::Vec2 kFeltSize{12.2f, 3.6f};
constexpr zb::Vec3 kFeltCentre{0, 0.05f, 1};
constexpr zb::Vec3 kMiddlePack{0, 0, -1.5f}; // cards are made at the scene origin, so the pack lies there
constexpr zb::Vec3 kSoloTemp{-2.2f, -2.75f, 0};
constexpr zb::Vec3 kSoloDropTemp{-2.0f, 0, 0};
constexpr zb::Vec3 kCardTemp1{-5.4f, -2.75f, 0}; // one gap free on its left for the player's red card
constexpr zb::Vec3 kCardTemp2{1.2f, -2.75f, 0};
// The jokers mirror each other at x -5.6 and 5.6, and z -2 puts them nearer to the camera at z -10
// than the card rows at z 0.
constexpr zb::Vec3 kJokerTemp1{-5.6f, -0.9f, -2};
constexpr zb::Vec3 kJokerTemp2{5.6f, -0.9f, -2};
constexpr zb::Vec3 kLDropTemp{-5.4f, 0, 0};
constexpr zb::Vec3 kRDropTemp{1.2f, 0, 0};
// Counts as seconds in the show's waits despite its name, so a larger value makes those waits
// longer.
constexpr float kDealMoveSpeed = 0.8f;
constexpr float kCardsFlipTime = 0.6f;
constexpr float kPause = 1.4f; // between two steps of the show

// Order 100 draws the text over the joker's sprites at 30 and 31.
zb::TextLabel& addLabel(zb::Engine& engine, const char* name, zb::Vec3 at, float size, zb::TextAlign align) {
    auto& o = engine.createObject(name);
    o.setPosition(at);
    auto& label = o.addComponent<zb::TextLabel>();
    label.setFontSize(size);
    label.setAlignment(align);
    label.setShadow(true);
    label.setSortingOrder(100);
    return label;
}

// Stands in for the match controller and the shot controller: keeps the counters on screen, says who
// shoots, and tells the show when a deal has readied its shot.
class CardsDemoMatch : public zb::Component, public CardsMatchHooks, public CardsTurnHooks {
public:
    zb::TextLabel* leftText = nullptr;
    zb::TextLabel* rightText = nullptr;
    int soloLeft = 0, dropped = 0, left = 0, right = 0;
    // The answer to IsLocalPlayer; the director sets it to choose whose red card comes next.
    bool local = true;
    // Stays true once a deal has readied its shot, until Reset clears it.
    bool shotReady = false;
    // Cleared by Reset and again by the director before each two-player red card.
    bool turnChanged = false;
    bool solo = true;

    // Has to run before a deal: it clears the counters and the flags, and picks which of the two
    // label layouts Show writes.
    void Reset(bool isSolo) {
        solo = isSolo;
        soloLeft = dropped = left = right = 0;
        shotReady = turnChanged = false;
        Show();
    }
    void Show() {
        if (solo) {
            leftText->setText("Left : " + std::to_string(soloLeft) +
                              "    Dropped : " + std::to_string(dropped));
            rightText->setText("");
        } else {
            leftText->setText("LEFT : " + std::to_string(left));
            rightText->setText("LEFT : " + std::to_string(right));
        }
    }

    // Adds one for a card joining the hand and takes one off when the joker is revoked. Cards
    // dropped in solo play go through UpdateDroppedCount instead.
    void UpdateLeftCount(bool isjokerrevoke) override {
        soloLeft += isjokerrevoke ? -1 : 1;
        Show();
    }
    // The || is evaluated before the ?:, so either flag takes one off and only a call with both
    // false adds one.
    void L_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) override {
        left += isjokerrevoke || dropBalls ? -1 : 1;
        Show();
    }
    void R_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) override {
        right += isjokerrevoke || dropBalls ? -1 : 1;
        Show();
    }
    // Moves one card between the counters: 7 left and 0 dropped become 6 and 1.
    void UpdateDroppedCount() override {
        --soloLeft;
        ++dropped;
        Show();
    }
    int LeftCardsLeftCount() const override { return left; }
    int RightCardsLeftCount() const override { return right; }
    void TakeSoloHand(CardDeck&, zb::Object*) override {}
    void TakeTwoPlayerHands(CardDeck&, CardDeck&, zb::Object*, zb::Object*) override {}
    void ReadyShot() override { shotReady = true; }
    void SignContratulation() override {}
    void EndGameStamp(bool) override {}
    // The show has no flip component to offer; it turns the joker up by hiding its back itself.
    JokerFlip* JokerFlipOf(zb::Object&) override { return nullptr; }

    bool IsLocalPlayer() const override { return local; }
    void TurnChange() override { turnChanged = true; }
};

// Runs the show in a loop.
class CardsDemoDirector : public zb::Component {
public:
    CardsManager* cards = nullptr;
    CardsDemoMatch* match = nullptr;
    zb::TextLabel* caption = nullptr;

protected:
    void start() override { startRoutine(Show(), "Show"); }

private:
    void Say(const std::string& text) { caption->setText(text); }

    // Strikes the first rank of the hand, as a turn start does after that ball was potted.
    bool Strike(bool solo, bool right) {
        // In solo play `right` is ignored. The result is true when the hand is empty afterwards,
        // or was empty already, in which case no ball is added.
        CardDeck& hand = solo ? cards->SoloDeck : right ? cards->rightDeck : cards->leftDeck;
        if (hand.Count() == 0)
            return true;
        const int rank = hand.cards.front().rank;
        // The rank is noted as potted before its cards are struck. The list grows through a table
        // and is cleared when the next one starts.
        GameManager::Instance().CurrentPottedBalls.push_back(rank);
        Say(std::string("Ball ") + std::to_string(rank) + " potted: struck from the " +
            (solo    ? "hand"
             : right ? "opponent's hand"
                     : "player's hand"));
        // Assigns and returns in one step: the manager's flag and the caller get the same answer.
        // Solo play shares leftDeckEmpty with the left hand.
        if (solo)
            return cards->leftDeckEmpty = cards->SoloDestroyRank(rank);
        if (right)
            return cards->rightDeckEmpty = cards->RightDestroyRank(rank);
        return cards->leftDeckEmpty = cards->LeftDestroyRank(rank);
    }

    // Never finishes by itself. It gives control back at each co_await, so the frames in between
    // run the card moves it waits for.
    zb::Routine Show() {
        GameManager& game = GameManager::Instance();
        for (int round = 0;; ++round) {
            // Solo table.
            game.Solo = true;
            // Round 0 shows back 0; after the last back the remainder starts again at 0.
            game.cardBackNumber = round % zb::art::kCardBackCount;
            game.CurrentPottedBalls.clear();
            cards->leftDeckEmpty = cards->rightDeckEmpty = false;
            // Must precede the deal: a shotReady left over from the round before would end the
            // wait below at once.
            match->Reset(true);
            Say("Solo deal");
            CardDealer::Instance->Solo_InitialDeck();
            co_await zb::until([this] { return match->shotReady; });
            co_await zb::seconds(kPause + 1);
            Strike(true, false);
            co_await zb::seconds(kPause);
            Strike(true, false);
            co_await zb::seconds(kPause);
            Say("Red card");
            CardDealer::Instance->Solo_FaulDeck();
            // This wait goes by the clock and not by a flag: 0.8 + 0.9 + 0.5 + 1.4 + 1 = 4.6
            // seconds. Too short a time would let the strikes below begin while the card is still
            // moving.
            co_await zb::seconds(kDealMoveSpeed + 0.9 + 0.5 + kPause + 1);
            // Strikes one rank every 0.8 seconds until the hand is empty, however many ranks it
            // holds. An already empty hand ends the loop at once.
            while (!Strike(true, false))
                co_await zb::seconds(0.8);
            co_await zb::seconds(kPause);
            Say("Red card into the emptied hand");
            CardDealer::Instance->Solo_FaulDeck();
            co_await zb::seconds(kDealMoveSpeed + 0.9 + 0.5 + kPause + 1);
            Say("Solo win: the joker goes back to the pack");
            // The joker may be missing, and child 1 exists only with two children or more. Child 1
            // is the back, so hiding it uncovers the face.
            if (cards->joker1 && cards->joker1->childCount() > 1)
                cards->joker1->child(1)->setActive(false); // as if turned face up
            cards->SoloJokerRevoke();
            // 0.25 + 2.5 + 1.4 = 4.15 seconds pass before the table changes.
            co_await zb::seconds(0.25 + 2.5 + kPause);

            // Two-player table.
            game.Solo = false;
            game.CurrentPottedBalls.clear();
            cards->leftDeckEmpty = cards->rightDeckEmpty = false;
            match->Reset(false);
            Say("Two-player deal");
            CardDealer::Instance->Bot_InitialDeck();
            co_await zb::until([this] { return match->shotReady; });
            co_await zb::seconds(kPause + 1);
            Strike(false, false);
            co_await zb::seconds(kPause);
            Strike(false, true);
            co_await zb::seconds(kPause);
            // The player's card comes first, then the opponent's. turnChanged is cleared before
            // the deal in each pass; otherwise the second wait would end on the first card's turn
            // change.
            for (bool local : {true, false}) {
                match->local = local;
                match->turnChanged = false;
                Say(local ? "Red card for the player" : "Red card for the opponent (stays face down)");
                CardDealer::Instance->FaulDeck_2V();
                co_await zb::until([this] { return match->turnChanged; });
                co_await zb::seconds(kPause);
            }
            Strike(false, true);
            co_await zb::seconds(kPause * 2);
        }
    }
};

} // namespace

void buildCardsDemoScene(zb::Engine& engine) {
    auto& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.setPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<zb::Camera>();
    // Half of the height: 3.6 gives 7.2 units from top to bottom, and at 16:9 a width of 12.8.
    camera.setOrthographicSize(kCameraHalfHeight);
    camera.setLetterbox(zb::Vec2{16, 9});
    camera.setBackgroundColor(kBackground);

    auto& felt = engine.createObject("Felt");
    felt.setPosition(kFeltCentre);
    auto& feltSprite = felt.addComponent<zb::SpriteRenderer>();
    // A single white pixel is enough: the size stretches it and the colour tints it.
    feltSprite.setPicture(std::make_shared<zb::Picture>(1, 1, zb::Color::white()));
    feltSprite.setSize(kFeltSize);
    feltSprite.setColor(kFelt);
    feltSprite.setSortingOrder(-10);

    auto& pack = engine.createObject("MiddleDeck");
    pack.setPosition(kMiddlePack);
    auto& packSprite = pack.addComponent<zb::SpriteRenderer>();
    // Scales the card size by the ratio of the picture widths, so a card drawn in the pack picture
    // matches the size of a dealt one.
    packSprite.setSize(CardsManager::kCardSize * (float(zb::art::kPackWidth) / float(zb::art::kCardWidth)));
    packSprite.setSortingOrder(0);
    pack.setActive(false);

    // The rows are matched to the CardRows fields by position, and all are Vec3, so two swapped
    // entries would still compile and put the cards in the wrong place.
    CardsManager& cards =
        zb::app::buildCardPieces(engine,
                                 {kSoloTemp, kSoloDropTemp, kCardTemp1, kCardTemp2, kJokerTemp1, kJokerTemp2,
                                  kLDropTemp, kRDropTemp},
                                 packSprite, CardsManager::kCardSize, kDealMoveSpeed, kCardsFlipTime)
            .cards;
    // Set here because buildCardPieces does not set the gap.
    cards.cardGap = CardsManager::kRecommendedCardGap;

    auto& director = engine.createObject("CardsDemo");
    auto& match = director.addComponent<CardsDemoMatch>();
    // Both labels must be set before the hooks are attached, as a counter call writes to them
    // straight away.
    match.leftText = &addLabel(engine, "LeftCount", {-5.4f, -3.35f, -3}, 0.22f, zb::TextAlign::MiddleLeft);
    match.rightText = &addLabel(engine, "RightCount", {1.2f, -3.35f, -3}, 0.22f, zb::TextAlign::MiddleLeft);
    // One object answers for both interfaces, so the counters and the turn flags stay together
    // where the director reads them.
    cards.SetMatchHooks(&match);
    cards.SetTurnHooks(&match);
    auto& show = director.addComponent<CardsDemoDirector>();
    show.cards = &cards;
    show.match = &match;
    show.caption = &addLabel(engine, "Caption", {0, 3.2f, -3}, 0.3f, zb::TextAlign::MiddleCenter);
}
