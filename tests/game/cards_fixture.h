#pragma once
// A headless card table for the tests: an engine driven by hand, a CardsManager with its scene values,
// a middle pack, a joker card template, and recording stand-ins for the match, the turn and the sounds.
#include "game/card_dealer.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"

#include <string>
#include <vector>

namespace cards_test {

// Counts like the match controller does, and records what the card component asked of it.
struct FakeMatch : zb::Component, CardsMatchHooks {
    int soloLeft = 0, dropped = 0, left = 0, right = 0;
    std::vector<char> raised; // 'L' / 'R' for every raise of a two-player counter, in order
    int readyShots = 0;
    double readyShotAt = -1;
    CardDeck* soloHand = nullptr;
    CardDeck* leftHand = nullptr;
    CardDeck* rightHand = nullptr;
    zb::Object* jokerCard = nullptr;
    zb::Object* leftJoker = nullptr;
    zb::Object* rightJoker = nullptr;
    int congratulations = 0;
    double congratulatedAt = -1;
    std::vector<bool> stamps;
    double stampedAt = -1;

    void UpdateLeftCount(bool isjokerrevoke) override { soloLeft += isjokerrevoke ? -1 : 1; }
    void L_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) override {
        if (isjokerrevoke || dropBalls) {
            --left;
        } else {
            ++left;
            raised.push_back('L');
        }
    }
    void R_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) override {
        if (isjokerrevoke || dropBalls) {
            --right;
        } else {
            ++right;
            raised.push_back('R');
        }
    }
    void UpdateDroppedCount() override {
        --soloLeft;
        ++dropped;
    }
    int LeftCardsLeftCount() const override { return left; }
    int RightCardsLeftCount() const override { return right; }
    void TakeSoloHand(CardDeck& solo, zb::Object* joker) override {
        soloHand = &solo;
        jokerCard = joker;
    }
    void TakeTwoPlayerHands(CardDeck& l, CardDeck& r, zb::Object* lj, zb::Object* rj) override {
        leftHand = &l;
        rightHand = &r;
        leftJoker = lj;
        rightJoker = rj;
    }
    void ReadyShot() override {
        ++readyShots;
        readyShotAt = engine().time().time;
    }
    void SignContratulation() override {
        ++congratulations;
        congratulatedAt = engine().time().time;
    }
    void EndGameStamp(bool win) override {
        stamps.push_back(win);
        stampedAt = engine().time().time;
    }
    JokerFlip* JokerFlipOf(zb::Object&) override { return nullptr; }
};

struct FakeTurn : zb::Component, CardsTurnHooks {
    bool local = true;
    int turnChanges = 0;
    double turnChangedAt = -1;
    bool IsLocalPlayer() const override { return local; }
    void TurnChange() override {
        ++turnChanges;
        turnChangedAt = engine().time().time;
    }
};

struct FakeSounds : zb::Component, CardSounds {
    std::vector<std::string> played; // clip name and delay, e.g. "all@0.3"
    void SoundPlayAllCardsShuffel(float d) override { played.push_back("all@" + fmt(d)); }
    void SoundPlaySingleCardShuffel(float d) override { played.push_back("single@" + fmt(d)); }
    void SoundPlayShowDropCard(float d) override { played.push_back("drop@" + fmt(d)); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& p : played)
            n += p.rfind(prefix, 0) == 0;
        return n;
    }
    static std::string fmt(float d) {
        std::string s = std::to_string(d);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
};

// Every card picture exists (a tiny one) and each requested path is remembered.
inline std::vector<std::string>& requestedPictures() {
    static std::vector<std::string> paths;
    return paths;
}

inline void provideCardPictures() {
    zb::log::setQuiet(true);
    zb::Resources::reset();
    requestedPictures().clear();
    zb::Resources::registerProvider("Cards_Image/", [](std::string_view path) -> std::optional<zb::Picture> {
        requestedPictures().emplace_back(path);
        return zb::Picture(2, 2, zb::Color::white());
    });
}

inline float faceAlpha(zb::Object& card) {
    return card.getComponent<zb::SpriteRenderer>()->alpha();
}
inline float backAlpha(zb::Object& card) {
    return card.findChild("BackCard")->getComponent<zb::SpriteRenderer>()->alpha();
}
inline int faceOrder(zb::Object& card) {
    return card.getComponent<zb::SpriteRenderer>()->sortingOrder();
}
inline int backOrder(zb::Object& card) {
    return card.findChild("BackCard")->getComponent<zb::SpriteRenderer>()->sortingOrder();
}

// Angle about the view axis folded into (-180, 180].
inline float turn(zb::Object& o) {
    float z = o.eulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// A card in a hand with an object of its own (for strikes without a deal).
inline Card cardWithObject(CardsManager& table, Card::Suit suit, int rank, zb::Vec3 at) {
    Card c(suit, rank);
    zb::Object& go = table.CreateCardGO(c);
    go.setPosition(at);
    table.cardGOs.push_back(&go);
    return c;
}

struct Table {
    zb::Engine engine;
    CardsManager* cards = nullptr;
    FakeMatch* match = nullptr;
    FakeTurn* turnHooks = nullptr;
    FakeSounds* sounds = nullptr;
    zb::Object* middlePack = nullptr;
    zb::Object* jokerTemplate = nullptr;

    explicit Table(bool wireHooks = true) {
        provideCardPictures();
        GameManager::ResetInstance();
        zb::random::seed(1234);

        middlePack = &engine.createObject("MiddleDeck");
        middlePack->setPosition({0.5f, 0.25f, -1});
        auto& packRenderer = middlePack->addComponent<zb::SpriteRenderer>();
        middlePack->setActive(false);

        jokerTemplate = &engine.createObject("JokerCard");
        jokerTemplate->setTemplate(true);
        for (const char* name : {"Face", "Back"})
            engine.createObject(name, jokerTemplate).addComponent<zb::SpriteRenderer>();

        auto& host = engine.createObject("CardsManager");
        cards = &host.addComponent<CardsManager>();
        cards->SoloTemp = {-2, -3, 0};
        cards->SoloDropTemp = {-2, 0, 0};
        cards->CardTemp1 = {-5, -3, 0};
        cards->CardTemp2 = {1, -3.5f, 0};
        cards->JokerTemp1 = {-6, -2, -2};
        cards->JokerTemp2 = {5, -2, -2};
        cards->L_DropTemp = {-5, 0, 0};
        cards->R_DropTemp = {1, 0, 0};
        cards->cardGap = CardsManager::kRecommendedCardGap;
        cards->middleDeckSprite = &packRenderer;
        cards->JokerCardTemplate = jokerTemplate;
        cards->CardBackSprites = {std::make_shared<zb::Picture>(2, 2), std::make_shared<zb::Picture>(2, 2)};
        cards->MiddleDeckSpirtes = {std::make_shared<zb::Picture>(2, 2), std::make_shared<zb::Picture>(2, 2)};
        cards->JokerSprite = std::make_shared<zb::Picture>(2, 2);

        auto& partners = engine.createObject("Match");
        match = &partners.addComponent<FakeMatch>();
        turnHooks = &partners.addComponent<FakeTurn>();
        sounds = &partners.addComponent<FakeSounds>();
        if (wireHooks) {
            cards->SetMatchHooks(match);
            cards->SetTurnHooks(turnHooks);
            cards->SetSounds(sounds);
        }
    }

    double now() const { return engine.time().time; }
    // Frames of `dt` (10 ms unless said) until the game clock reaches `t` (absolute). A routine's wait ends
    // in the first frame at or after its deadline, so waits that are no multiple of `dt` run a little long.
    void runUntil(double t, float dt = 0.01f) {
        while (engine.time().time < t - 1e-6)
            engine.frame(dt);
    }
    void runFor(double seconds, float dt = 0.01f) { runUntil(now() + seconds, dt); }

    // Every card object on the table, dealt order.
    std::vector<zb::Object*> cardObjects(const CardDeck& hand) const {
        std::vector<zb::Object*> out;
        for (auto& c : hand.cards)
            out.push_back(c.cardObject);
        return out;
    }
};

} // namespace cards_test
