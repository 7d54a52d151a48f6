#include "table/power/cue_pullback.h"

#include "platform/core/engine.h"
#include "table/cue_controller.h"
#include "table/power/power_rules.h"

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
                                            c.multplyShotPow, c.cueMaxDisplacement);
        c.cueDisplacement = s.displacement;
        co_await zb::physicsStep();
        if (!more)
            break;
    }
    c.isAiDrag = false;
    c.startShoot = true;
}

void StartPullbackCue(CueController& controller, float balldistance, float alldistance, float hitAngle) {
    controller.startRoutine(pullbackCue(controller, balldistance, alldistance, hitAngle), "pullbackCue");
}
