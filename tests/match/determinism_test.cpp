// Whole matches played headless with real physics, hashed at their end: the balls' resting places, the
// hands, the counters, the red cards and the number of shots. The same seed plays the same match on every
// run and in every build (Debug with the sanitizers, Release): the compiler flags in cmake/ keep the
// floating point of every configuration the same (no contraction into fused multiply-adds, no fast math).
//
// When a change alters how a match plays on purpose, replace the pinned hash with the one the failure
// prints and say in the commit why the matches changed.
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "platform/core/object.h"
#include "table/shot_controller.h"
#include "tests/opponent/bot_match.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// The final state as text: every value the hash covers, readable when the hash differs.
class StateText {
public:
    void add(const char* name, long long value) {
        text_ += std::string(name) + "=" + std::to_string(value) + " ";
    }
    void add(const char* name, const std::string& value) { text_ += std::string(name) + "=" + value + " "; }
    // Positions to a thousandth of a unit (a fortieth of a millimetre on the cloth).
    void add(const char* name, zb::Vec3 p) {
        text_ += std::string(name) + "=(" + std::to_string(std::lround(p.x * 1000)) + "," +
                 std::to_string(std::lround(p.y * 1000)) + "," + std::to_string(std::lround(p.z * 1000)) +
                 ") ";
    }
    void hand(const char* name, const CardDeck* deck) {
        std::string ranks;
        if (deck)
            for (const Card& c : deck->cards)
                ranks += std::to_string(c.rank) + "/" + std::to_string(int(c.suit)) + ".";
        add(name, ranks);
    }
    const std::string& text() const { return text_; }
    // FNV-1a, 64 bits.
    std::uint64_t hash() const {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : text_) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return h;
    }

private:
    std::string text_;
};

StateText finalState(const TableFixture& t, int shots, const std::string& result) {
    StateText s;
    GameController& g = t.game();
    s.add("result", result);
    s.add("shots", shots);
    s.add("strikes", t.controller().strikes);
    s.add("judged", g.judgedShots);
    s.add("red", g.RedCardCount);
    s.add("redL", g.L_RedCardCount);
    s.add("redR", g.R_RedCardCount);
    s.add("left", g.CardsLeftCount);
    s.add("leftL", g.L_CardsLeftCount);
    s.add("leftR", g.R_CardsLeftCount);
    s.add("dropped", g.CardsDroppedCount);
    s.add("jokerL", g.P1firstBallPot);
    s.add("jokerR", g.P2firstBallPot);
    s.hand("solo", g.SoloDeck);
    s.hand("handL", g.LeftDeck);
    s.hand("handR", g.RightDeck);
    for (int n = 0; n < 16; ++n) {
        std::string name = "ball" + std::to_string(n);
        s.add(name.c_str(), t.ball(n).position());
    }
    return s;
}

std::string hex(std::uint64_t h) {
    char buf[19];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace

TEST(Determinism, ASeededSoloMatchEndsInThePinnedState) {
    TableFixture t{true, 7};
    ScriptedPlayer player{7};
    SoloMatchRun m = PlaySoloMatch(t, player);
    ASSERT_FALSE(m.stuck);
    StateText s = finalState(t, m.shots, m.result);
    std::printf("solo match state: %s\nsolo match hash: %s\n", s.text().c_str(), hex(s.hash()).c_str());
    EXPECT_EQ(hex(s.hash()), "503b9558c6bac32b") << s.text();
}

TEST(Determinism, ASeededMatchAgainstTheComputerEndsInThePinnedState) {
    TableFixture t{false, 7};
    ScriptedPlayer player{7};
    ASSERT_TRUE(t.waitReady());
    BotMatchRun m = PlayBotMatch(t, player);
    ASSERT_FALSE(m.stuck) << m.stuckAt;
    StateText s = finalState(t, m.shots, m.result);
    s.add("botShots", m.botShots);
    s.add("botPots", m.botPots);
    std::printf("two-player match state: %s\ntwo-player match hash: %s\n", s.text().c_str(),
                hex(s.hash()).c_str());
    EXPECT_EQ(hex(s.hash()), "d99fa219abd1d398") << s.text();
}
