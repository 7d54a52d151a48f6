#pragma once
// The header over each table: the players with their round avatars, the counters, the running prize and,
// on the solo table, the clock; on the two-player table the turn rings round both avatars. It lies in the
// 16:9 strip above the table and keeps its right end clear for the in-match menu button.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/picture.h"

#include <string>
#include <vector>

namespace zb {
class Engine;
class Object;
class SpriteRenderer;
class RectTransform;
class TextLabel;
class Image;
} // namespace zb
class GameController;
class CueController;

void addSoloHeader(zb::Engine& engine, GameController& game);
void addOnlineHeader(zb::Engine& engine, GameController& game, CueController& controller);

// The picture cut to a disc (the largest centred one), its edge smoothed.
zb::PictureHandle roundPicture(const zb::PictureHandle& picture);

// Shows the sprite's (or the image's) picture cut round, whatever picture the match puts on it (the
// player's and the opponent's avatars arrive when the match starts).
class RoundAvatar : public zb::Component {
public:
    zb::SpriteRenderer* sprite = nullptr;
    zb::Image* image = nullptr;

protected:
    void lateUpdate() override;

private:
    const zb::Picture* shown_ = nullptr; // the round copy the sprite shows now
};

// Keeps a screen rectangle over a disc of the world (a turn ring round an avatar), so the two stay
// concentric at every window size; laid out again only when the window's size changes.
class WorldAnchoredRect : public zb::Component {
public:
    zb::Vec3 worldCentre;
    float worldSize = 1; // the rectangle's side in world units

protected:
    void lateUpdate() override;

private:
    zb::Vec2 laidOutFor_{-1, -1};
};

// Keeps a player's name within its place in the header: a longer name is cut and ends in an ellipsis.
class FittedName : public zb::Component {
public:
    zb::TextLabel* label = nullptr;
    float maxWidth = 2; // world units

    // The longest start of `name` (whole characters) that, with an ellipsis, fits `maxWidth` at `size`.
    static std::string fit(const std::string& name, float size, bool bold, float maxWidth);

protected:
    void lateUpdate() override;

private:
    std::string fitted_; // what the label shows now
};

// Colours a turn ring by the time it has left: green, then amber for the last half, red for the last
// quarter (the colour is set only when it changes band).
class TurnRingTint : public zb::Component {
public:
    zb::Image* ring = nullptr;
    static zb::Color colourFor(float fill);

protected:
    void lateUpdate() override;

private:
    int band_ = -1;
};
