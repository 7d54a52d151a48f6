#pragma once
// The two-player table's rack owner: sets up who shoots, racks the balls, asks the dealer for both hands,
// and runs the end-of-shot check of the two-player shot controller every frame.
#include "table/balls_rack.h"

class CueController;
class AI_SimuleHook;

class BallsController : public BallsRack {
public:
    CueController* chkCueControl = nullptr;
    // The computer opponent's planner, found on this object when the opponent is the computer.
    static inline AI_SimuleHook* logicAI = nullptr;

    void SetUpCurrPlayer();
    void SetUpBalls();
    void DealCardsOnBoard();
    ShotController* shotController() const override;

protected:
    void start() override;
    void onDestroy() override;
};
