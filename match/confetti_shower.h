#pragma once
// A shower of confetti over the table for a two-player win: `pieces` little coloured papers start above
// the view and flutter down, turning, until the object is destroyed.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace zb {
class Object;
}

class ConfettiShower : public zb::Component {
public:
    int pieces = 90;
    zb::Vec2 area{16, 9};   // width and height of the area the papers fall through
    float fallSpeed = 2.6f; // units per second
    float pieceSize = 0.16f;

protected:
    void start() override;
    void update() override;

private:
    struct Piece {
        zb::Object* object = nullptr;
        zb::Vec3 velocity;
        float spin = 0, sway = 0, phase = 0, angle = 0;
    };
    std::vector<Piece> pieces_;
};
