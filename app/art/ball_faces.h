#pragma once
// The table's ball renderer faces for balls 0 to 15, built from this art set: body and band colours with
// the number label for the cue ball and ranks, the wrap-around harlequin pictures for the jokers.
#include "platform/render/ball_renderer.h"

namespace zb::art {

// Loads the label or map picture through Resources (registerArt() first).
BallFace ballFaceFor(int number);

} // namespace zb::art
