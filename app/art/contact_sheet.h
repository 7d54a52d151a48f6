#pragma once
// One big picture of many pictures with their names under them, to look the whole art set over at once.
#include "app/art/pixmap.h"

#include <string>
#include <vector>

namespace zb::art {

struct SheetEntry {
    std::string name;
    Pixmap picture;
};

// Each picture is scaled down to fit a cell of `cell` pixels (never up), on a checkered backdrop that
// shows transparency.
Pixmap contactSheet(const std::vector<SheetEntry>& entries, int columns, int cell);

// Smooth down-scaling by area averaging (also used for the gallery's thumbnails).
Pixmap downscale(const Pixmap& src, int width, int height);

} // namespace zb::art
