#include "app/art/cue_art.h"

#include "app/art/canvas.h"
#include "app/art/palette.h"

#include <cmath>

namespace zb::art {

using namespace palette;

namespace {

constexpr float W = kCueWidth, H = kCueHeight, CY = H / 2;
// Where the parts meet, from the butt (left) to the tip (right).
constexpr float kBumper = 14, kSleeveEnd = 190, kWrapEnd = 430, kJoint = 560, kJointEnd = 578, kFerrule = 986,
                kTip = 1006;

// The cue's half thickness at x: a straight taper from butt to joint and a gentler one along the shaft.
float halfWidth(float x) {
    if (x < kJoint)
        return lerp(17.0f, 11.5f, x / kJoint);
    return lerp(11.0f, 6.2f, (x - kJoint) / (W - kJoint));
}

Path section(float xa, float xb, float grow = 0) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 8; ++i) {
        float x = lerp(xa, xb, float(i) / 8);
        pts.push_back({x, CY - halfWidth(x) - grow});
    }
    for (int i = 8; i >= 0; --i) {
        float x = lerp(xa, xb, float(i) / 8);
        pts.push_back({x, CY + halfWidth(x) + grow});
    }
    return Path().polygon(pts);
}

// Round-body light: a bright line above the middle and a dark underside, whatever the taper.
Paint cylinderShade() {
    return Paint(Paint::Function([](Vec2 p) {
        float t = (p.y - CY) / halfWidth(p.x); // -1 top edge .. 1 bottom edge
        if (t < -0.35f) {
            float k = (t + 1) / 0.65f; // 0 at the edge, 1 at the highlight
            return Color(1, 1, 1, 0.10f + 0.32f * k * k);
        }
        if (t < 0.1f)
            return Color(1, 1, 1, 0.42f * (0.1f - t) / 0.45f);
        return Color(0, 0, 0, 0.55f * ((t - 0.1f) / 0.9f) * ((t - 0.1f) / 0.9f) + 0.04f);
    }));
}

struct CueStyle {
    Color forearm, sleeve, point, ring, wrap, wrapMark, shaft;
    int points;        // inlaid points from the wrap into the forearm
    bool grain;        // wood grain on the butt
    bool scales;       // dragon scales on the forearm and sleeve
    bool wrapDiamonds; // diamonds printed on the wrap
};

CueStyle cueStyle(int index) {
    const Color maple = hex(0xE9CF9F), ash = hex(0xD9C08E);
    switch (index) {
    case 0:
        return {hex(0x6B4227), hex(0x4A2C18), hex(0x000000), hex(0xD8C8A8),
                hex(0x4A2C18), hex(0x4A2C18), ash,           0,
                true,          false,         false};
    case 1:
        return {hex(0x1E1E24), hex(0x121216), hex(0x000000), hex(0xD22B32),
                hex(0x2E2E36), hex(0x55555F), maple,         0,
                false,         false,         false};
    case 2:
        return {hex(0x1F5FD1), hex(0x143E8C), hex(0x000000), hex(0xF4F4F4),
                hex(0x8E98A6), hex(0xB9C2CE), maple,         0,
                false,         false,         false};
    case 3:
        return {hex(0x17985A), hex(0x0E5E37), hex(0xF6EEDC), hex(0xF6EEDC),
                hex(0x1C1C20), hex(0x3A3A42), maple,         4,
                false,         false,         false};
    case 4:
        return {hex(0xC8202B), hex(0x7E1119), hex(0x141418), hex(0x141418),
                hex(0x141418), hex(0xC8202B), maple,         4,
                false,         false,         true};
    case 5:
        return {hex(0xF27A1A), hex(0xA8480A), hex(0x1C1C20), hex(0xFFE27A),
                hex(0x2A2A30), hex(0xF27A1A), maple,         6,
                false,         false,         false};
    case 6:
        return {hex(0x128C8A), hex(0x0B5553), hex(0xE6ECF2), hex(0xC9D1DB),
                hex(0x203038), hex(0x6FD3CF), maple,         6,
                false,         false,         true};
    case 7:
        return {hex(0x6A35B8), hex(0x3D1C72), hex(0xF2B824), hex(0xF2B824),
                hex(0x25183F), hex(0xF2B824), maple,         4,
                false,         false,         true};
    case 8:
        return {hex(0x3A2416), hex(0x1E120A), hex(0xC9D1DB), hex(0xC9D1DB),
                hex(0x17100B), hex(0x6A4A30), hex(0xE3C48E), 6,
                true,          false,         false};
    case 9:
        return {hex(0x141418), hex(0x0A0A0C), hex(0xF2B824), hex(0xE0322D),
                hex(0x1E1E22), hex(0xE0322D), hex(0xECD3A3), 8,
                false,         false,         true};
    default:
        break;
    }
    // Dragon cues: black lacquer, scales and flames in each cue's own colour, gold fittings.
    static const Color accents[5] = {hex(0xE0322D), hex(0x19B36B), hex(0x8A4FE0), hex(0x2E8BEA),
                                     hex(0xF59A1B)};
    Color a = accents[(index - 21) % 5];
    return {hex(0x101014), hex(0x08080A), a, kGold, hex(0x16161A), a, hex(0x2A2220), 6, false, true, false};
}

Paint grainPaint(Color base, float seed) {
    return Paint(Paint::Function([=](Vec2 p) {
        float g = 0.5f + 0.5f * std::sin(p.y * 1.7f + std::sin(p.x * 0.02f + seed) * 2.5f + p.x * 0.004f);
        return lerp(base, darker(base, 0.35f), g * g);
    }));
}

void scales(Canvas& cv, float xa, float xb, Color accent) {
    // Overlapping scales in rows, each a half disc with a lighter edge.
    cv.pushClip(section(xa, xb));
    for (int row = -3; row <= 3; ++row) {
        float y = CY + float(row) * 6.5f;
        float off = (row & 1) ? 5.0f : 0.0f;
        for (float x = xa - 10 + off; x < xb + 10; x += 10) {
            Path s;
            s.arc({x, y}, {5.5f, 5.5f}, 0, 180);
            s.close();
            cv.fill(s, Paint::linear({x, y}, {x, y + 5.5f}, {{0, darker(accent, 0.55f)}, {1, accent}}));
        }
    }
    cv.popClip();
}

void flames(Canvas& cv, float xBase, float length, int count, Color color) {
    // Flame-shaped points licking from the wrap towards the joint.
    for (int i = 0; i < count; ++i) {
        float y = CY + (float(i) - float(count - 1) / 2) * (22.0f / float(count));
        float len = length * (0.7f + 0.3f * float((i * 7) % 3) / 2);
        Path f;
        f.moveTo({xBase, y - 3.2f});
        f.cubicTo({xBase + len * 0.4f, y - 4.5f}, {xBase + len * 0.7f, y + 2.5f}, {xBase + len, y - 1.5f});
        f.cubicTo({xBase + len * 0.65f, y + 4.5f}, {xBase + len * 0.35f, y + 1.5f}, {xBase, y + 3.2f});
        f.close();
        cv.fill(f, Paint::linear({xBase, y}, {xBase + len, y}, {{0, color}, {1, lighter(color, 0.5f)}}));
    }
}

void points(Canvas& cv, float xBase, float length, int count, Color color) {
    // Classic inlaid points: long thin triangles seen from the side, alternating above and below.
    for (int i = 0; i < count; ++i) {
        float phase = (float(i) + 0.5f) / float(count); // round the cue
        float y = CY + std::cos(phase * 3.14159f) * 9.0f;
        float w = 3.5f + 2.5f * std::sin(phase * 3.14159f);
        cv.fill(Path().polygon({{xBase, y - w}, {xBase + length, y}, {xBase, y + w}}), color);
    }
}

} // namespace

bool isDragonCue(int index) {
    return index >= 21 && index <= 25;
}
bool hasCuePicture(int index) {
    return (index >= 0 && index <= 9) || isDragonCue(index);
}

Pixmap drawCue(int index) {
    if (!hasCuePicture(index))
        return {};
    CueStyle st = cueStyle(index);
    bool dragon = isDragonCue(index);
    Canvas cv(kCueWidth, kCueHeight);
    Path whole = section(0, W);
    // A dark edge a pixel wide all round, so the cue reads on any cloth.
    cv.fill(section(0, W - 0.5f, 1.1f), Color(0.02f, 0.02f, 0.03f, 0.7f));

    // Shaft: maple (dark wood for dragons) with its own fine grain.
    cv.fill(section(kJointEnd, kFerrule), grainPaint(st.shaft, float(index)));
    if (dragon) // a glowing line of the cue's colour along the shaft
        cv.fill(Path().bar({kJointEnd, CY - 2.5f}, {kFerrule - 60, CY - 1.5f}, 1.6f),
                lighter(st.point, 0.3f).withAlpha(0.8f));
    // Butt sleeve and forearm.
    cv.fill(section(kBumper, kSleeveEnd), st.grain ? grainPaint(st.sleeve, 1) : Paint(st.sleeve));
    cv.fill(section(kWrapEnd, kJoint), st.grain ? grainPaint(st.forearm, 2) : Paint(st.forearm));
    if (st.scales) {
        scales(cv, kBumper, kSleeveEnd, st.point);
        scales(cv, kWrapEnd + 60, kJoint, darker(st.point, 0.2f));
    }
    if (st.points > 0) {
        cv.pushClip(section(kWrapEnd, kJoint));
        if (dragon)
            flames(cv, kWrapEnd, kJoint - kWrapEnd - 20, st.points, st.point);
        else
            points(cv, kWrapEnd, kJoint - kWrapEnd - 24, st.points, st.point);
        cv.popClip();
    }
    // The wrap: linen or leather with a fine cross pattern.
    cv.fill(section(kSleeveEnd, kWrapEnd), st.wrap);
    cv.pushClip(section(kSleeveEnd, kWrapEnd));
    Path weave;
    for (float x = kSleeveEnd - 40; x < kWrapEnd + 40; x += 6) {
        weave.bar({x, 0}, {x + 40, H}, 0.9f);
        weave.bar({x + 40, 0}, {x, H}, 0.9f);
    }
    cv.fill(weave, st.wrapMark.withAlpha(0.35f));
    if (st.wrapDiamonds)
        for (float x = kSleeveEnd + 30; x < kWrapEnd - 10; x += 48)
            cv.fill(Path().polygon({{x, CY - 6}, {x + 9, CY}, {x, CY + 6}, {x - 9, CY}}), st.wrapMark);
    cv.popClip();
    // Rings where the parts meet; gold fittings and a pearl on the dragon cues.
    auto ring = [&](float x, float w, Color col) { cv.fill(section(x, x + w), col); };
    ring(kSleeveEnd - 4, 4, st.ring);
    ring(kWrapEnd, 4, st.ring);
    ring(kJoint - 6, 4, st.ring);
    ring(kJoint, kJointEnd - kJoint, dragon ? kGold : kSilver);
    ring(kJointEnd, 3, st.ring);
    if (dragon) {
        for (float x : {60.0f, 100.0f, 140.0f})
            cv.fill(Path().circle({x, CY}, 4.2f),
                    Paint::radial({x - 1.5f, CY - 1.5f}, 5, {{0, kGoldLight}, {1, kGoldDark}}));
    }
    // Bumper, ferrule and tip.
    cv.fill(section(0, kBumper), Paint(hex(0x111114)));
    cv.fill(section(kFerrule, kTip), hex(0xF4EEDD));
    cv.fill(Path().roundedRect({kTip - 2, CY - halfWidth(kTip), W - kTip, halfWidth(kTip) * 2}, 4.5f),
            dragon ? darker(st.point, 0.2f) : hex(0x2F6FC0));
    // Light across the whole cue.
    cv.fill(whole, cylinderShade());
    return cv.take();
}

} // namespace zb::art
