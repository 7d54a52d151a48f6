/*
 * Shrinks pictures and lays them out in a grid. contactSheet fits each picture into a square cell
 * with downscale, centres it over a checkered backdrop and writes its name in a strip below.
 * downscale keeps no state, so it can be used without a sheet.
 */
#include "app/art/contact_sheet.h"

#include "app/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace zb::art {

// Each target pixel averages its own block of source pixels. From 200 to 80 wide the step is 2.5,
// so pixel 0 takes columns 0 and 1, and pixel 1 takes columns 2 to 4. Both target sizes must be
// above zero.
Pixmap downscale(const Pixmap& src, int width, int height) {
    Pixmap out(width, height);
    float sx = float(src.width()) / float(width), sy = float(src.height()) / float(height);
    for (int y = 0; y < height; ++y) {
        // The max keeps a block at least one pixel thick, even where the rounded edges coincide.
        int y0 = int(std::floor(float(y) * sy)), y1 = std::max(y0 + 1, int(std::floor(float(y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            int x0 = int(std::floor(float(x) * sx)),
                x1 = std::max(x0 + 1, int(std::floor(float(x + 1) * sx)));
            Premul acc;
            int n = 0;
            for (int yy = y0; yy < std::min(y1, src.height()); ++yy)
                for (int xx = x0; xx < std::min(x1, src.width()); ++xx) {
                    Premul p = src.at(xx, yy);
                    acc.r += p.r;
                    acc.g += p.g;
                    acc.b += p.b;
                    acc.a += p.a;
                    ++n;
                }
            if (n > 0)
                out.at(x, y) = {acc.r / float(n), acc.g / float(n), acc.b / float(n), acc.a / float(n)};
        }
    }
    return out;
}

// columns must be at least 1, as it divides. The row count rounds up: 7 entries in 3 columns give
// 3 rows.
Pixmap contactSheet(const std::vector<SheetEntry>& entries, int columns, int cell) {
    int label = 22;
    int rows = (int(entries.size()) + columns - 1) / columns;
    Canvas cv(columns * cell, rows * (cell + label));
    cv.clear(Color(0.16f, 0.17f, 0.2f));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int cx = int(i) % columns * cell, cy = int(i) / columns * (cell + label);
        // Checkers show where a picture is transparent.
        for (int y = 0; y < cell; y += 8)
            for (int x = 0; x < cell; x += 8)
                if (((x + y) / 8) % 2 == 0)
                    cv.fill(Path().rect({float(cx + x), float(cy + y), 8, 8}), Color(0.22f, 0.23f, 0.27f));
        const Pixmap& p = entries[i].picture;
        if (p.empty())
            continue;
        // The smaller ratio wins and leaves 4 pixels free on each side. A 200 x 280 card in a 100
        // pixel cell gets 92 / 280, so it becomes 66 x 92.
        float k = std::min({1.0f, float(cell - 8) / float(p.width()), float(cell - 8) / float(p.height())});
        int w = std::max(1, int(std::lround(float(p.width()) * k))),
            h = std::max(1, int(std::lround(float(p.height()) * k)));
        Pixmap small = k < 1 ? downscale(p, w, h) : p;
        cv.pixmap().composite(small, cx + (cell - w) / 2, cy + (cell - h) / 2);
        cv.text(entries[i].name, {Typeface::Sans, false, 13},
                {float(cx + cell / 2), float(cy + cell + label / 2)}, Color(0.85f, 0.87f, 0.9f));
    }
    return cv.take();
}

} // namespace zb::art
