#pragma once
// On the table's joker spot: puts potted joker balls back on the table after the shot, opposite the
// other joker ball, on the first place no ball is near.
#include "platform/core/component.h"
#include "platform/core/math.h"

class JokerRo : public zb::Component {
public:
    zb::Vec3 bottomPos{2.6f, -0.69f, -0.24f}; // used when the other joker lies on the near side
    zb::Vec3 topPos{-2.75f, -0.69f, -0.24f};  // used when it lies on the far side or is off the table
    // Closest a ball may lie to a re-spot place (table plane), and the step the place moves by.
    float clearance = 0.38f;
    float searchStep = 0.1f;
    // Where ball centres may lie on the cloth; the search never leaves it.
    zb::Vec2 fieldMin{-5.165f, -3.098f};
    zb::Vec2 fieldMax{5.203f, 1.805f};

    void setNewJokerPos(zb::Vec3 otherJoker, int ballNumber);
    void SetPos(zb::Vec3 place, int ballNumber, bool ballactive);
    // The free place SetPos settles on for `place`: moved in steps along -x while a ball is too near; when
    // that runs off the cloth, the nearest free place to `place`; `place` itself when none is free.
    zb::Vec3 FreePlace(zb::Vec3 place) const;
    // Whether some ball lies closer than `clearance` to the place.
    [[nodiscard]] bool Blocked(zb::Vec3 place) const;
};
