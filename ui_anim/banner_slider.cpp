/*
 * Runs a looping row of banners: start builds the table of positions, MoveLeft records where each
 * banner goes from and to, and update carries the move out frame by frame. While moving is set,
 * move_ belongs to the running move and further MoveLeft calls return early. update also counts
 * the automatic period and calls MoveLeft when it is reached.
 */
#include "ui_anim/banner_slider.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <cmath>

void BannerSlider::start() {
    parent = &zb::RectTransform::of(object());
    length = int(sliderTransforms.size());
    sliderOn = length > 1;
    sliderPositions = std::make_shared<std::vector<zb::Vec2>>();
    slides.clear();
    if (length > 0) {
        float w = parent->size().x;
        zb::Vec2 first = sliderTransforms.front()->anchoredPosition();
        // Index 0 lies one width left of the first banner. With w = 720, first.x = 0 and three
        // banners the x values are -720, 0, 720 and 1440, and banner k starts at index k + 1.
        for (int i = 0; i <= length; ++i)
            sliderPositions->push_back({w * float(i - 1) + first.x, first.y});
        for (int k = 0; k < length; ++k) {
            Slide s{sliderTransforms[std::size_t(k)], k + 1, sliderPositions};
            s.rT->setAnchoredPosition((*sliderPositions)[std::size_t(k + 1)]);
            slides.push_back(s);
        }
    }
    UpdateNavs();
}

void BannerSlider::UpdateNavs() {
    if (navs.empty())
        return;
    // current keeps growing, so the remainder picks the dot: with three dots, current = 4 lights
    // dot 1.
    int lit = current % int(navs.size());
    for (int i = 0; i < int(navs.size()); ++i)
        if (navs[std::size_t(i)])
            navs[std::size_t(i)]->setPicture(i == lit ? fullNav : emptyNav);
}

void BannerSlider::place(const Slide& s, float x) {
    s.rT->setAnchoredPosition({x, (*s.positions)[std::size_t(s.position)].y});
}

void BannerSlider::MoveLeft(float time, std::function<void()> completeCallBack) {
    if (moving || slides.empty())
        return;
    moving = true;
    ++current;
    UpdateNavs();
    move_ = Move{0, time, {}, {}, std::move(completeCallBack)};
    for (Slide& s : slides) {
        if (s.position == 0) { // parked on the left: round to the right end first
            // With three banners at places 0, 1 and 2, the first jumps to 3 and slides to 2 while
            // the others slide to 0 and 1.
            s.position = length;
            place(s, (*sliderPositions)[std::size_t(length)].x);
        }
        move_.fromX.push_back(s.rT->anchoredPosition().x);
        s.position -= 1;
        move_.toX.push_back((*sliderPositions)[std::size_t(s.position)].x);
    }
}

void BannerSlider::update() {
    float dt = engine().time().deltaTime;
    if (moving) {
        move_.elapsed += dt;
        float t = move_.length > 0 ? std::min(move_.elapsed / move_.length, 1.0f) : 1.0f;
        float eased = zb::ease(zb::Ease::InOutCubic, t);
        for (std::size_t i = 0; i < slides.size(); ++i)
            place(slides[i], move_.fromX[i] + (move_.toX[i] - move_.fromX[i]) * eased);
        if (t >= 1) {
            // The flag is cleared and the callback taken out of move_ before it runs, so the
            // callback may itself call MoveLeft, which overwrites move_.
            moving = false;
            auto done = std::move(move_.done);
            move_.done = nullptr;
            if (done)
                done();
        }
    }
    if (!sliderOn)
        return;
    dTime += dt;
    if (dTime >= changeTime) {
        // Keeps the rhythm at any frame rate; a long pause moves once, not once per missed period.
        dTime = changeTime > 0 ? std::fmod(dTime, changeTime) : 0;
        MoveLeft(moveSeconds, {});
    }
}
