#pragma once
// The two table scenes: "3.Solo" (one player against the clock) and "4.Online" (the player against the
// computer opponent). Both lay the whole table, the hand rows above it, the power bar on the left and the
// net on the right into one 16:9 screen.
#include "platform/core/math.h"
#include "platform/physics/table_geometry.h"

namespace zb {
class Engine;
class Object;
} // namespace zb

void buildSoloScene(zb::Engine& engine);
void buildOnlineScene(zb::Engine& engine);

// Where the scenes put things (tests and the controls builder read them).
namespace TableLayout {
// The table's shape (cushions, jaws, pockets): the one the physics tests and benchmarks play on.
inline constexpr zb::TableGeometry kTable{};
// The cloth inside the cushion noses.
inline constexpr zb::Vec3 kFieldCentre{kTable.centre.x, kTable.centre.y, 0};
inline constexpr float kFieldHalfLength = kTable.halfLength;
inline constexpr float kFieldHalfWidth = kTable.halfWidth;
inline constexpr float kBallRadius = kTable.ballRadius;
inline constexpr float kBallZ = kTable.ballZ;
// The rack's apex (the ball template's place) and the break point the cue ball starts on.
inline constexpr zb::Vec3 kRackApex{kFieldCentre.x + 2.2f, kFieldCentre.y, kBallZ};
inline constexpr zb::Vec3 kBreakPoint{kFieldCentre.x - 2.71f, kFieldCentre.y, kBallZ};
// The two players' joker cards on the two-player table (the header writes their value under them).
inline constexpr zb::Vec3 kJokerTemp1{-0.8f, 3.19f, -2};
inline constexpr zb::Vec3 kJokerTemp2{1.4f, 3.19f, -2};
// The table's shape, which the picture draws too.
const zb::TableGeometry& Geometry();
// The six pocket holes: top-left, top-middle, top-right, bottom-left, bottom-middle, bottom-right.
zb::Vec3 PocketCentre(int index);
float PocketRadius(int index);
} // namespace TableLayout
