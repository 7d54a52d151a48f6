/*
 * Keeps the shot's motion flags and finds balls by number. A ball's number is read from its
 * object's tag, not from its place in BALLS.
 */
#include "game/balls_manager.h"

#include "platform/core/object.h"

#include <charconv>

void BallsManager::awake() {
    if (!claimInstance())
        return;
}

void BallsManager::onDestroy() {
    releaseInstance();
}

void BallsManager::ResetBallsMotion() {
    BALLS_ACTING = false;
    BALLS_IN_MOTION = false;
    OPP_BALLS_IN_MOTION = false;
}

std::vector<zb::Object*> BallsManager::GetBallsByNumberList(const std::vector<int>& numberlist) const {
    std::vector<zb::Object*> out;
    // Starting at 1 leaves out entry 0, the cue ball, even when 0 is listed.
    for (std::size_t i = 1; i < BALLS.size(); ++i) {
        zb::Object* ball = BALLS[i];
        if (!ball)
            continue;
        int number = BallNumberFromTag(ball->tag());
        for (int n : numberlist)
            if (n == number)
                out.push_back(ball);
    }
    return out;
}

int BallsManager::BallNumberFromTag(const std::string& tag) {
    if (tag == "CueBall")
        return 0;
    if (tag.rfind("Ball", 0) != 0)
        return -1;
    int n = -1;
    const char* first = tag.data() + 4;
    const char* last = tag.data() + tag.size();
    auto [ptr, ec] = std::from_chars(first, last, n);
    // The digits must fill the rest of the tag: "Ball" and "Ball7x" both give -1.
    if (ec != std::errc() || ptr != last)
        return -1;
    return n;
}
