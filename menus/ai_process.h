#pragma once
// The countdown of a search and the drawing of the computer opponent (name, avatar and cue) that the
// matching screen presents as a matched player.
//
// The countdown steps once a second and ends when the time left is no longer above 0, so a wait that is
// not a whole number of seconds ends too. The opponent is always drawn before the match is found: at
// the step where the time left first falls to `prematchSec` or below (at the first step when the wait
// is not longer than that). A new search stops the old countdown first, so only one ever runs.
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/render/picture.h"

#include <array>
#include <cstdint>
#include <string>

namespace zb {
class Object;
}

class AiProcess : public zb::Component, public zb::LatestInstanceReplaces<AiProcess> {
public:
    AiProcess();

    float intervaltime = -1;
    float prematchSec = 1;
    std::array<std::string, 20> aiFirstname;
    std::string BotName;

    // controls[0] the back control, controls[1] the status plate (its child text shows the status).
    void StartMatching(std::array<zb::Object*, 2> controls, float matchtime);
    void StopMatching();
    std::string GenerateAINames();
    zb::PictureHandle GetAvatarByIndex(std::int32_t index);
    void SetCue();

    bool drawn() const { return drawn_; }
    bool counting() const;

    // The bot cue table: power and aim of cue 1..9 (0 outside).
    static std::int32_t cuePower(std::int32_t index);
    static std::int32_t cueAim(std::int32_t index);

protected:
    void awake() override;
    void onDestroy() override;

private:
    zb::Routine WaitForMatching();
    void drawOpponent();
    std::array<zb::Object*, 2> controls_{};
    zb::RoutineId countdown_ = 0;
    bool drawn_ = false;
};
