#pragma once
// A tester's aid on the object balls: with the game started with --test-mode, a ball can be dragged
// anywhere on the cloth (not onto another ball, and not while the cue ball is in hand).
#include "platform/core/component.h"
#include "platform/input/pointer.h"
#include "table/placement/placement_rules.h"

class TestMode : public zb::Component, public zb::PointerHandler {
public:
    // Set by the app from its --test-mode option; off in a normal game.
    static inline bool enabled = false;
    // The ball being dragged (0: none; the cue ball is never taken).
    int ballNumber = 0;
    placement::TableBounds tableBounds;

    void onPointerDown(const zb::PointerEvent&) override;
    void onPointerDrag(const zb::PointerEvent&) override;
    void onPointerUp(const zb::PointerEvent&) override { ballNumber = 0; }
};
