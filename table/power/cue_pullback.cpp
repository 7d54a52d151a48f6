#include "table/power/cue_pullback.h"

#include "platform/core/engine.h"
#include "table/cue_controller.h"
#include "table/power/power_rules.h"

#include <algorithm>

zb::Routine pullbackCue(CueController& c, float /*balldistance*/, float alldistance, float hitAngle) {
    power::GhostPullState s;
    c.cueDisplacement = 0;
    if (c.cue)
        c.checkCuePosition = c.cue->position();
    if (c.ShotBar)
        c.ShotBar->sendMessage("SetShotPowerPos");
    c.isAiDrag = true;
    for (;;) {
        bool more = power::AdvanceGhostPull(s, c.engine().time().fixedDeltaTime, alldistance, hitAngle,
                                            c.multplyShotPow, c.cueMaxDisplacement, c.fullPowerDistance);
        c.cueDisplacement = s.displacement;
        co_await zb::physicsStep();
        if (!more)
            break;
    }
    c.isAiDrag = false;
    // The steps go with the request in the same physics step, so the strike never uses an older shot's;
    // a planned shot always strikes.
    c.shotBarSteps = std::max(1, power::StepsFromDisplacement(c.cueDisplacement));
    c.startShoot = true;
}

void StartPullbackCue(CueController& controller, float balldistance, float alldistance, float hitAngle) {
    controller.startRoutine(pullbackCue(controller, balldistance, alldistance, hitAngle), "pullbackCue");
}
