/*
 * Describes each ball to the table renderer, as either one complete picture or a set of colours
 * with a label.
 */
#include "app/art/ball_faces.h"

#include "app/art/art_paths.h"
#include "app/art/ball_art.h"
#include "app/art/paint.h"
#include "app/art/palette.h"
#include "platform/render/resources.h"

namespace zb::art {

BallFace ballFaceFor(int number) {
    BallFace face;
    face.body = hex(0xF7F4EA);
    if (isJokerBall(number)) {
        face.picture = Resources::load(ballMapPath(number));
        return face;
    }
    if (number == 0) {
        // The cue ball: plain white with one small red spot, so its spin shows.
        face.bandHalfHeight = 0;
        face.disc = palette::kRed;
        face.discRadius = 0.12f;
        return face;
    }
    // A striped ball keeps the cream body and carries its colour in the band; a plain one takes
    // the colour as its body, with a band of zero height.
    Color color = palette::ballColor(number);
    if (isStripedBall(number)) {
        face.band = color;
        face.bandHalfHeight = 0.5f;
    } else {
        face.body = color;
        face.bandHalfHeight = 0;
    }
    face.disc = hex(0xFBFAF4);
    face.label = Resources::load(ballLabelPath(number));
    return face;
}

} // namespace zb::art
