#include "app/art/table_art.h"

#include "app/art/canvas.h"
#include "app/art/palette.h"

#include <cmath>
#include <cstdint>

namespace zb::art {

using namespace palette;

namespace {

struct TableStyle {
    Color cloth, clothDeep, cushion;
    Color railLight, railDark, railGrain;
    Color trim, sight, pocketRim;
    bool grain; // wood grain on the rails (the lacquered table has none)
};

TableStyle tableStyle(int n) {
    if (n == 1)
        return {hex(0x2A74C9), hex(0x174A8C), hex(0x1F5CA6), hex(0x3A3A44), hex(0x15151B),
                hex(0x26262E), kGold,         hex(0xF4E3B0), hex(0xC8CDD6), false};
    return {hex(0x22A05A), hex(0x0F6B3A), hex(0x188248), hex(0x8A4A24), hex(0x4A220F),
            hex(0x6A3518), hex(0xD7A24A), hex(0xF6EEDC), hex(0x2B1A10), true};
}

// Cheap deterministic per-pixel noise in 0..1.
float hashNoise(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

Paint woodPaint(const TableStyle& st, const TableLayout& L) {
    float w = float(L.width), h = float(L.height);
    return Paint(Paint::Function([=](Vec2 p) {
        // Along the long rails the grain runs lengthwise; on the short rails it runs across.
        bool endRail = p.x < L.surface.x - L.cushion || p.x > L.surface.x + L.surface.width + L.cushion;
        float along = endRail ? p.y : p.x, across = endRail ? p.x : p.y;
        float g = 0.5f + 0.5f * std::sin(across * 0.9f + std::sin(along * 0.013f + across * 0.05f) * 3.0f);
        g = g * g;
        float n = hashNoise(int(p.x), int(p.y)) * 0.08f;
        // Light from the top: the upper rails are brighter.
        float shade = 0.85f + 0.15f * (1 - p.y / h) + 0.05f * (1 - std::fabs(p.x / w - 0.5f));
        Color base = st.grain ? lerp(st.railLight, st.railGrain, g * 0.55f + n)
                              : lerp(st.railLight, st.railDark, 0.35f + n);
        return Color(base.r * shade, base.g * shade, base.b * shade, 1);
    }));
}

Paint clothPaint(const TableStyle& st, Rect field) {
    Vec2 c = field.center();
    return Paint(Paint::Function([=](Vec2 p) {
        float dx = (p.x - c.x) / (field.width * 0.75f), dy = (p.y - c.y) / (field.height * 0.9f);
        float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        Color base = lerp(st.cloth, st.clothDeep, t * t * 0.9f);
        float n = (hashNoise(int(p.x), int(p.y)) - 0.5f) * 0.035f;
        return Color(base.r + n, base.g + n, base.b + n, 1);
    }));
}

} // namespace

const TableLayout& tableLayout() {
    static const TableLayout layout;
    return layout;
}

Vec2 tablePicturePoint(const TableLayout& L, const TableGeometry& g, Vec2 p) {
    float scale = L.surface.width / (2 * g.halfLength);
    Vec2 lo = g.min(), hi = g.max();
    return {L.surface.x + (p.x - lo.x) * scale, L.surface.y + (hi.y - p.y) * scale};
}

Pixmap drawTable(int tableNumber, const TableGeometry& g) {
    const TableLayout& L = tableLayout();
    TableStyle st = tableStyle(tableNumber);
    Canvas cv(L.width, L.height);
    const Rect& s = L.surface;
    float x0 = s.x, y0 = s.y, y1 = s.y + s.height, xm = s.x + s.width / 2;
    float c = L.cushion;
    Rect bed{x0 - c, y0 - c, s.width + 2 * c, s.height + 2 * c};
    Rect outer{2, 2, float(L.width) - 4, float(L.height) - 4};

    // Rails, with a soft shadow under the table, a bevel catching the light and a trim line.
    cv.shadow(Path().roundedRect(outer, 34), Color(0, 0, 0, 0.5f), {0, 2}, 3);
    cv.fill(Path().roundedRect(outer, 34), woodPaint(st, L));
    Path bevel = Path().roundedRect({outer.x + 5, outer.y + 5, outer.width - 10, outer.height - 10}, 30);
    bevel.roundedRect({outer.x + 8, outer.y + 8, outer.width - 16, outer.height - 16}, 27).reverseLast();
    cv.fill(bevel, Color(1, 1, 1, 0.12f));
    Path trim = Path().roundedRect({bed.x - 7, bed.y - 7, bed.width + 14, bed.height + 14}, 10);
    trim.roundedRect({bed.x - 4, bed.y - 4, bed.width + 8, bed.height + 8}, 8).reverseLast();
    cv.fill(trim, st.trim.withAlpha(0.9f));
    // The rail's inner drop onto the cloth.
    cv.fill(Path().roundedRect({bed.x - 4, bed.y - 4, bed.width + 8, bed.height + 8}, 8),
            darker(st.railDark, 0.3f));

    // The cloth bed (under the cushions), then the playing field with its light.
    cv.fill(Path().rect(bed), st.cushion);
    cv.fill(Path().rect(s), clothPaint(st, s));

    // Pockets, from the table's geometry: the shelf of cloth inside the jaws, then the hole.
    auto px = [&](Vec2 p) { return tablePicturePoint(L, g, p); };
    float scale = L.surface.width / (2 * g.halfLength);
    auto pockets = g.pockets();
    for (const TablePocket& p : pockets)
        cv.fill(Path().polygon({px(p.jawA), px(p.facingEndA), px(p.facingEndB), px(p.jawB)}),
                darker(st.clothDeep, 0.15f));
    for (const TablePocket& p : pockets) {
        Vec2 c = px(p.holeCentre);
        float r = p.holeRadius * scale;
        cv.fill(Path().circle(c, r + 4),
                Paint::linear({c.x, c.y - r}, {c.x, c.y + r},
                              {{0, lighter(st.pocketRim, 0.3f)}, {1, darker(st.pocketRim, 0.3f)}}));
        cv.fill(Path().circle(c, r),
                Paint::radial({c.x, c.y + r * 0.25f}, r * 1.1f,
                              {{0, hex(0x000000)}, {0.7f, hex(0x0A0A0C)}, {1, hex(0x26262A)}}));
    }

    // Cushions: six strips between the pockets, each ending along its jaws' facings, lit along the nose.
    // A strip runs from one pocket's second jaw to the next pocket's first, going round the table.
    const int order[6] = {5, 2, 1, 0, 3, 4};
    for (int k = 0; k < 6; ++k) {
        const TablePocket& from = pockets[std::size_t(order[k])];
        const TablePocket& to = pockets[std::size_t(order[(k + 1) % 6])];
        Vec2 n0 = px(from.jawB), n1 = px(to.jawA);
        Vec2 along = (n1 - n0).normalized();
        Vec2 inward{along.y, -along.x}; // picture y points down: this is toward the field
        // Where each facing line crosses the back of the cushion.
        auto backOf = [&](Vec2 jaw, Vec2 facingEnd) {
            Vec2 f = (facingEnd - jaw).normalized();
            float outward = -dot(f, inward);
            return jaw + f * (c / std::max(outward, 0.2f));
        };
        Vec2 b0 = backOf(n0, px(from.facingEndB)), b1 = backOf(n1, px(to.facingEndA));
        Vec2 back = n0 - inward * c;
        cv.fill(Path().polygon({n0, n1, b1, b0}), Paint::linear(back, n0,
                                                                {{0, darker(st.cushion, 0.3f)},
                                                                 {0.55f, st.cushion},
                                                                 {0.86f, lighter(st.cushion, 0.08f)},
                                                                 {1, lighter(st.cloth, 0.22f)}}));
        // The shadow the cushion casts onto the field.
        Path lip;
        lip.polygon({n0, n1, n1 + inward * 5.0f, n0 + inward * 5.0f});
        cv.fill(lip,
                Paint::linear(n0, n0 + inward * 5.0f, {{0, Color(0, 0, 0, 0.3f)}, {1, Color(0, 0, 0, 0)}}));
    }

    // Sights: three diamonds between pockets on every rail, inlaid in the middle of the rail.
    float railMid = (bed.x - 4 + outer.x + 8) / 2;
    float railMidY = (bed.y - 4 + outer.y + 8) / 2;
    Path sights;
    auto sight = [&](Vec2 p) {
        sights.append(Path().polygon({{p.x, p.y - 5}, {p.x + 3.5f, p.y}, {p.x, p.y + 5}, {p.x - 3.5f, p.y}}));
    };
    for (int k = 1; k < 8; ++k) {
        if (k == 4)
            continue;
        float x = x0 + s.width * float(k) / 8;
        sight({x, railMidY});
        sight({x, float(L.height) - railMidY});
    }
    for (int k = 1; k < 4; ++k) {
        float y = y0 + s.height * float(k) / 4;
        sight({railMid, y});
        sight({float(L.width) - railMid, y});
    }
    cv.fill(sights, st.sight);

    // Markings: the head string and the spots, barely there.
    float headX = x0 + s.width * 0.25f;
    cv.fill(Path().bar({headX, y0 + 2}, {headX, y1 - 2}, 1.2f), Color(1, 1, 1, 0.12f));
    for (Vec2 spot :
         {Vec2{headX, (y0 + y1) / 2}, Vec2{x0 + s.width * 0.75f, (y0 + y1) / 2}, Vec2{xm, (y0 + y1) / 2}})
        cv.fill(Path().circle(spot, 3), Color(1, 1, 1, 0.35f));
    return cv.take();
}

Pixmap drawTable(int tableNumber) {
    return drawTable(tableNumber, TableGeometry{});
}

} // namespace zb::art
