#include "match/joker_flip.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

void JokerFlip::Flip() {
    // A turn started while another runs starts from where the card is now.
    flipping_ = true;
    t_ = 0;
    start_ = object().localEulerAngles().y;
    ++flips;
}

void JokerFlip::update() {
    if (!flipping_)
        return;
    t_ += engine().time().deltaTime;
    float k = flipTime > 0 ? std::clamp(t_ / flipTime, 0.0f, 1.0f) : 1.0f;
    zb::Vec3 e = object().localEulerAngles();
    e.y = std::fmod(start_ + 180.0f * k, 360.0f);
    object().setLocalEulerAngles(e);
    // The face child shows while the card's turn is past its edge-on point with the joker side up.
    int faceChild = Face ? (k >= 0.5f ? 0 : 1) : (k >= 0.5f ? 1 : 0);
    if (object().childCount() >= 2) {
        object().child(0)->setActive(faceChild == 0);
        object().child(1)->setActive(faceChild == 1);
    }
    if (k >= 1.0f)
        flipping_ = false;
}
