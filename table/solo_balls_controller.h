#pragma once
// The solo table's rack owner: racks the balls, asks the dealer for the solo hand, and runs the end-of-shot
// check of the solo shot controller every frame.
#include "table/balls_rack.h"

class Solo_CueController;

class Solo_BallsController : public BallsRack {
public:
    Solo_CueController* chkCueControl = nullptr;

    void SetUpBall();
    ShotController* shotController() const override;

protected:
    void start() override;
};
