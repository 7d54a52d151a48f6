/*
 * Each command the match sends through ShotTurnHooks appends its own name to one list, so a test
 * can compare the whole sequence or look for a single call. The two queries, IsLocalPlayer and
 * IsDragging, answer from plain fields that the test sets beforehand and leave no trace in the
 * list.
 */
#pragma once
// A shot controller stand-in for the referee's tests: records what the match asked of it, in order.
#include "match/shot_turn_hooks.h"
#include "platform/core/component.h"

#include <string>
#include <vector>

struct FakeShot : zb::Component, ShotTurnHooks {
    std::vector<std::string> asked;
    CardDeck* hand = nullptr;
    zb::Object* joker = nullptr;
    zb::Object* opponentJoker = nullptr;
    bool local = true;
    bool dragging = false;
    bool droppedForPlayer = false;

    void TakeHand(CardDeck* h, zb::Object* j, zb::Object* o) override {
        asked.push_back("TakeHand");
        hand = h;
        joker = j;
        opponentJoker = o;
    }
    void ShowControls() override { asked.push_back("ShowControls"); }
    void HideAllControls() override { asked.push_back("HideAllControls"); }
    void StopShot() override { asked.push_back("StopShot"); }
    bool IsLocalPlayer() const override { return local; }
    void NextTurn() override { asked.push_back("NextTurn"); }
    void ResetTurnClock() override { asked.push_back("ResetTurnClock"); }
    void StopTurnClock() override { asked.push_back("StopTurnClock"); }
    void DropTimedOutShot(bool playersTurn) override {
        asked.push_back("DropTimedOutShot");
        // Kept beside the list, which holds only the names of calls and not their arguments.
        droppedForPlayer = playersTurn;
    }
    bool IsDragging() const override { return dragging; }
    void TapTurn() override { asked.push_back("TapTurn"); }

    // Tells only that the call came at least once; a check of order or repeats has to compare
    // asked itself.
    bool wasAsked(const std::string& what) const {
        for (auto& a : asked)
            if (a == what)
                return true;
        return false;
    }
};
