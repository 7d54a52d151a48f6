#pragma once
// The two pool tables seen from above (tableNumber 0: green cloth on mahogany; 1: blue cloth on black
// lacquer), with cushions, six pockets and the rail sights. The layout is fixed here so that the table
// scene can size its colliders to the picture.
#include "app/art/pixmap.h"

#include <array>

namespace zb::art {

// All lengths in picture pixels; y grows downwards from the picture's top edge.
struct TableLayout {
    int width = 1160, height = 660;
    // The playing field: the cloth inside the cushion noses, twice as long as it is wide.
    Rect surface{80, 80, 1000, 500};
    float cushion = 24; // cushion depth, nose to rail
    float rail = 56;    // wooden rail outside the cushions
    float cornerPocketRadius = 27;
    float sidePocketRadius = 24;
    // Where the cushions stop short of the pockets, measured along the nose.
    float cornerJaw = 38;
    float sideJaw = 27;
    // Ball diameter in pixels for this cloth (a regulation ball on a 100 x 50 inch field).
    float ballDiameter = 22.5f;
};

inline constexpr int kTableCount = 2;

const TableLayout& tableLayout();
// Pocket centres: top-left, top-middle, top-right, bottom-left, bottom-middle, bottom-right.
std::array<Vec2, 6> tablePocketCenters(const TableLayout& layout);

Pixmap drawTable(int tableNumber);

} // namespace zb::art
