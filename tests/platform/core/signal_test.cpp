/*
 * Checks signals, which call their connected slots in order, and the Connection objects that keep
 * a slot connected for as long as they live. Either side may end first, and slots may disconnect,
 * connect, raise the signal again or destroy it while it is being raised. The tests collect calls
 * in a list or a counter and compare it after each raise.
 */
#include "platform/core/signal.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zb;

namespace {
// A listener that keeps its connection as a member, as components do.
struct Listener {
    std::vector<int>& heard;
    Connection connection;
    // The slot captures this, so a Listener has to stay at the address where it was built.
    Listener(Signal<int>& signal, std::vector<int>& out) : heard(out) {
        connection = signal.connect([this](int v) { heard.push_back(v); });
    }
};
} // namespace

TEST(Signal, CallsItsSlotsInConnectionOrderWithTheArguments) {
    Signal<int, std::string> signal;
    std::vector<std::string> heard;
    Connection a =
        signal.connect([&](int n, std::string s) { heard.push_back("a" + std::to_string(n) + s); });
    signal.connectForever([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
    signal.invoke(1, "x");
    signal(2, "y");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
    EXPECT_EQ(signal.slotCount(), 2u);
    EXPECT_TRUE(a.connected());
}

TEST(Signal, AConnectionDisconnectsWhenItGoesIsMovedOverOrIsDisconnected) {
    Signal<> signal;
    int calls = 0;
    {
        Connection scoped = signal.connect([&] { ++calls; });
        signal.invoke();
    }
    signal.invoke();
    EXPECT_EQ(calls, 1) << "gone with its connection";

    Connection c = signal.connect([&] { calls += 10; });
    Connection moved = std::move(c);
    EXPECT_FALSE(c.connected());
    EXPECT_TRUE(moved.connected());
    signal.invoke();
    EXPECT_EQ(calls, 11) << "moving keeps the slot connected once";
    // Adds 100 and not 110, since the slot worth 10 is disconnected by the assignment: 11 becomes
    // 111.
    moved = signal.connect([&] { calls += 100; }); // the old slot goes as the new one comes
    signal.invoke();
    EXPECT_EQ(calls, 111);
    moved.disconnect();
    moved.disconnect(); // twice is harmless
    signal.invoke();
    EXPECT_EQ(calls, 111);
    EXPECT_EQ(signal.slotCount(), 0u);
}

TEST(Signal, TheOwnerMayGoBeforeTheSignal) {
    Signal<int> signal;
    std::vector<int> heard;
    auto listener = std::make_unique<Listener>(signal, heard);
    signal.invoke(1);
    listener.reset();
    signal.invoke(2); // would reach a destroyed listener without the connection
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(signal.slotCount(), 0u);
}

TEST(Signal, TheSignalMayGoBeforeItsConnections) {
    std::vector<int> heard;
    auto signal = std::make_unique<Signal<int>>();
    // Declared after the signal but outlives it here, so its connection has to notice that the
    // signal has ended.
    Listener listener(*signal, heard);
    signal->invoke(1);
    signal.reset();
    EXPECT_FALSE(listener.connection.connected());
    listener.connection.disconnect(); // and the connection still ends cleanly
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

// Changes made by slots while the signal is being raised.
TEST(Signal, SlotsMayDisconnectThemselvesOrOthersAndConnectNewOnesWhileRaised) {
    Signal<> signal;
    std::vector<std::string> heard;
    // Declared ahead of the slots, which capture them by reference and use them during the raise.
    Connection self, second, third, added;
    self = signal.connect([&] {
        heard.push_back("self");
        // Ends the connection of the slot that is running at this moment.
        self.disconnect();
    });
    second = signal.connect([&] {
        heard.push_back("second");
        third.disconnect(); // before its turn: not called
        // A slot connected during a raise waits for the next one, so "added" is not heard. The
        // second raise connects it afresh, again without a call.
        added = signal.connect([&] { heard.push_back("added"); });
    });
    third = signal.connect([&] { heard.push_back("third"); });
    signal.invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "second"}));
    heard.clear();
    added.disconnect();
    signal.invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
}

TEST(Signal, ASlotMayDestroyTheSignalsOwnerAndTheRestAreNotCalled) {
    struct Owner {
        Signal<> done;
    };
    auto owner = std::make_unique<Owner>();
    int later = 0;
    // Destroys the signal, and with it this slot, while invoke is still on the stack; invoke must
    // not touch the signal's members after the slot returns.
    owner->done.connectForever([&] { owner.reset(); });
    owner->done.connectForever([&] { ++later; });
    owner->done.invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 0) << "the signal was gone before this slot's turn";
}

TEST(Signal, ASlotMayRaiseTheSignalAgain) {
    Signal<int> signal;
    std::vector<int> heard;
    signal.connectForever([&](int depth) {
        heard.push_back(depth);
        // Bounds the recursion: depths 0, 1 and 2 are heard, and the last raises nothing.
        if (depth < 2)
            signal.invoke(depth + 1);
    });
    signal.invoke(0);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2}));
}

TEST(Signal, ACopyStartsWithoutSlotsAndAMoveTakesThem) {
    Signal<> original;
    int calls = 0;
    original.connectForever([&] { ++calls; });
    Signal<> copy = original;
    copy.invoke();
    EXPECT_EQ(calls, 0);
    Signal<> moved = std::move(original);
    moved.invoke();
    EXPECT_EQ(calls, 1);
    // Also drops slots made with connectForever, which have no Connection to end them.
    moved.disconnectAll();
    moved.invoke();
    EXPECT_EQ(calls, 1);
}
