#pragma once
// The opponent's pull-back on the two-player table (CueController.pullbackCue): over one second of physics
// steps the table cue retreats in proportion to the planned shot's reach, then the shot is requested with
// shotBarSteps from the final cueDisplacement (power::StepsFromDisplacement, at least one step).
#include "platform/core/routine.h"

class CueController;

// The stepped routine itself; start it on the controller (StartPullbackCue does).
zb::Routine pullbackCue(CueController& controller, float balldistance, float alldistance, float hitAngle);
// Starts pullbackCue on the controller under the name "pullbackCue".
void StartPullbackCue(CueController& controller, float balldistance, float alldistance, float hitAngle);
