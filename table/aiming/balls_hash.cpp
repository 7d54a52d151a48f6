/*
 * Makes one label board per ball from a template, setupDelay seconds after start, and leaves it
 * inactive until it is asked for. ShowBallsNumber has to be called again each frame to keep the
 * board above a moving ball, because update only widens it. Hiding resets the width, so the next
 * showing grows from zero.
 */
#include "table/aiming/balls_hash.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/text_label.h"
#include "table/lock_z_position.h"

#include <algorithm>
#include <charconv>

std::string BallsHash::LabelText(int number) {
    switch (number) {
    case 1:
        return "A";
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    case 14:
    case 15:
        return "Jo";
    default:
        return number >= 2 && number <= 10 ? std::to_string(number) : std::string();
    }
}

int BallsHash::NumberFromTag(const std::string& tag) {
    constexpr std::string_view prefix = "Ball";
    if (tag.size() <= prefix.size() || tag.compare(0, prefix.size(), prefix) != 0)
        return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(tag.data() + prefix.size(), tag.data() + tag.size(), n);
    // The rest of the tag must parse completely as one integer: "Ball12" gives 12, while "Ball12x"
    // stops at the x and gives 0.
    return ec == std::errc{} && end == tag.data() + tag.size() ? n : 0;
}

void BallsHash::start() {
    invoke("SetUpLabel", setupDelay, [this] { setUp(); });
}

void BallsHash::onDestroy() {
    if (board)
        engine().destroy(*board);
    board = nullptr;
}

void BallsHash::setUp() {
    ballNumber = NumberFromTag(object().tag());
    numberstring = LabelText(ballNumber);
    if (!labelTemplate || board)
        return;
    board = &engine().instantiate(*labelTemplate);
    board->setActive(false);
    // The untouched scale is the full size that update multiplies, so it is read before any
    // growth.
    zb::Vec3 s = board->localScale();
    newVector = {s.x, s.y};
    if (auto* text = board->getComponentInChildren<zb::TextLabel>(true))
        text->setText(numberstring);
}

bool BallsHash::onTable() const {
    auto* lock = object().getComponent<LockZPosition>();
    return object().activeInHierarchy() && (!lock || lock->ballActive);
}

void BallsHash::ShowBallsNumber() {
    // A press in the first second finds no label yet: nothing to show.
    if (!board)
        return;
    if (!onTable()) {
        HideBallsNumber();
        return;
    }
    // Growth restarts only on the first call of a showing; repeated calls just move the board.
    if (!shown_) {
        shown_ = true;
        width_ = 0;
        board->setActive(true);
    }
    board->setPosition(object().position() + labelOffset);
}

void BallsHash::HideBallsNumber() {
    shown_ = false;
    width_ = 0;
    if (board)
        board->setActive(false);
}

void BallsHash::update() {
    if (!shown_ || !board || width_ >= 1)
        return;
    // A step of 0.125 reaches full width in 8 updates; zero or less gives it at once.
    width_ = growStep > 0 ? std::min(1.0f, width_ + growStep) : 1;
    board->setLocalScale({newVector.x * width_, newVector.y, board->localScale().z});
}
