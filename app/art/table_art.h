#pragma once
// The two pool tables seen from above (tableNumber 0: green cloth on mahogany; 1: blue cloth on black
// lacquer), with cushions, six pockets and the rail sights. The cloth fills `surface`; the cushions,
// jaws and pocket holes are drawn from the table's geometry, the same one the balls meet.
#include "app/art/pixmap.h"
#include "platform/physics/table_geometry.h"

#include <array>

namespace zb::art {

// All lengths in picture pixels; y grows downwards from the picture's top edge.
struct TableLayout {
    int width = 1160, height = 660;
    // The playing field: the cloth inside the cushion noses, twice as long as it is wide.
    Rect surface{80, 80, 1000, 500};
    float cushion = 24; // cushion depth, nose to rail
    float rail = 56;    // wooden rail outside the cushions
};

inline constexpr int kTableCount = 2;

const TableLayout& tableLayout();
// Where a point of the table's geometry (table units, y up) lies on the picture.
Vec2 tablePicturePoint(const TableLayout& layout, const TableGeometry& geometry, Vec2 tablePoint);

Pixmap drawTable(int tableNumber, const TableGeometry& geometry);
// The table the game plays on.
Pixmap drawTable(int tableNumber);

} // namespace zb::art
