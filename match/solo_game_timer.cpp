/*
 * Counts timeRemaining down while the balls are in motion and writes it into two labels. start()
 * arms the clock and shows the starting time; update() takes off frame time until nothing is left,
 * then writes the end text once and clears timerIsRunning. That flag also tells the blinker that
 * the clock has ended, not just paused between shots.
 */
#include "match/solo_game_timer.h"

#include "game/balls_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/text_label.h"

#include <cmath>

void Solo_GameTimer::start() {
    timerIsRunning = true;
    if (TimesUpsign)
        TimesUpsign->setActive(false);
    show(timeRemaining);
}

std::string Solo_GameTimer::MinuteText(float t) {
    // Written as a negated test so that NaN becomes 0 too, before the conversion to int.
    if (!(t > 0))
        t = 0;
    int m = int(std::floor(t / 60));
    return "0" + std::to_string(m);
}

std::string Solo_GameTimer::SecondText(float t) {
    if (!(t > 0))
        t = 0;
    // 125.7 s leaves 5.7, floored to 5 and padded to "05"; MinuteText() gives "02" for the same
    // time.
    int s = int(std::floor(std::fmod(t, 60.0f)));
    std::string text = std::to_string(s);
    return text.size() == 1 ? "0" + text : text;
}

void Solo_GameTimer::show(float t) {
    if (digitalmintext)
        digitalmintext->setText(MinuteText(t));
    if (digitalsectext)
        digitalsectext->setText(SecondText(t));
}

void Solo_GameTimer::update() {
    BallsManager* registry = BallsManager::Instance;
    if (!timerIsRunning || !registry || !registry->BALLS_IN_MOTION)
        return;
    if (timeRemaining > 0) {
        // Real time: a slowed or sped-up game does not change the player's allowance.
        timeRemaining -= engine().time().unscaledDeltaTime;
        // The step that crosses zero still shows "00" "00"; the end text follows at the next
        // update with balls in motion.
        show(timeRemaining);
        return;
    }
    if (digitalmintext)
        digitalmintext->setText("0E");
    if (digitalsectext)
        digitalsectext->setText("ND");
    timeRemaining = 0;
    timerIsRunning = false;
}

void Solo_GameTimer::ShowTimesUpSign() {
    if (TimesUpsign) {
        TimesUpsign->setActive(true);
        TimesUpsign->setLocalScale({0.2f, 0.2f, 1});
        engine().tweens().scale(*TimesUpsign, zb::Vec3::one(), 0.4f).setEase(zb::Ease::OutBack);
    }
    signState = "ShowRestartMenu";
}

void Solo_GameTimer::HideTimesUpSing() {
    signState = "HideRestartMenu";
    if (TimesUpsign)
        TimesUpsign->setActive(false);
}
