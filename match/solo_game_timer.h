#pragma once
// The solo match clock: counts down the rolling time of all shots (it only runs while balls roll), shows
// it as minutes and seconds, and reads "0E" "ND" once it has run out. The match is lost at the next shot
// preparation after that (GameController::SoloTimesUp).
#include "platform/core/component.h"

#include <string>

namespace zb {
class Object;
class TextLabel;
} // namespace zb

class Solo_GameTimer : public zb::Component {
public:
    float timeRemaining = 180; // seconds of rolling time left (a scene value)
    bool timerIsRunning = false;
    zb::TextLabel* digitalmintext = nullptr;
    zb::TextLabel* digitalsectext = nullptr;
    zb::Object* TimesUpsign = nullptr;

    void ShowTimesUpSign();
    void HideTimesUpSing();
    // The two fields for a time (a negative time reads as zero).
    [[nodiscard]] static std::string MinuteText(float t);
    [[nodiscard]] static std::string SecondText(float t);
    // The time's-up sign state played last ("ShowRestartMenu" / "HideRestartMenu").
    std::string signState;

protected:
    void start() override;
    void update() override;

private:
    void show(float t);
};
