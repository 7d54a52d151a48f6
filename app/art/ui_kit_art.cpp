#include "app/art/ui_kit_art.h"

#include "app/art/canvas.h"
#include "app/art/palette.h"
#include "app/art/symbols.h"

#include <algorithm>

namespace zb::art {

namespace {
constexpr int kButtonWidth = 128, kButtonHeight = int(kUiButtonBorder) * 2 + 2;

// The button's pill, `inset` pixels inside the picture's edge.
Path buttonShape(float inset) {
    const float w = kButtonWidth, h = kButtonHeight;
    return Path().roundedRect({inset, inset, w - 2 * inset, h - 2 * inset}, kUiButtonBorder - inset);
}
} // namespace

Pixmap drawRoundedCorners(int radius) {
    radius = std::clamp(radius, 1, kMaxRoundedRadius);
    const int size = 2 * radius + 2;
    Canvas cv(size, size);
    cv.fill(Path().roundedRect({0, 0, float(size), float(size)}, float(radius)), Color::white());
    return cv.take();
}

Pixmap drawUiPiece(std::string_view name) {
    if (name == "panel") {
        // A rounded white card with a faint inner edge; tint it for the panel colour.
        Canvas cv(64, 64);
        cv.fill(Path().roundedRect({0.5f, 0.5f, 63, 63}, 20), Color(1, 1, 1, 1));
        cv.fill(
            Path().roundedRect({0.5f, 0.5f, 63, 63}, 20).roundedRect({2.5f, 2.5f, 59, 59}, 18).reverseLast(),
            Color(0, 0, 0, 0.12f));
        return cv.take();
    }
    if (name == "button") {
        // One pill: a slightly darker rim round a plain body, white so the tint gives its colour.
        Canvas cv(kButtonWidth, kButtonHeight);
        cv.fill(buttonShape(0), Color(0.70f, 0.70f, 0.70f));
        cv.fill(buttonShape(1.5f), Color::white());
        return cv.take();
    }
    if (name == "buttongloss") {
        // What lies over the tinted pill inside its rim: a soft light on the upper half and a faint
        // shade towards the bottom, so one shape reads as a rounded, pressable button.
        Canvas cv(kButtonWidth, kButtonHeight);
        const float h = kButtonHeight;
        cv.pushClip(buttonShape(2.5f));
        cv.fill(Path().rect({0, 0, float(kButtonWidth), h * 0.56f}),
                Paint::linear(
                    {0, 2}, {0, h * 0.56f},
                    {{0, Color(1, 1, 1, 0.5f)}, {0.55f, Color(1, 1, 1, 0.2f)}, {1, Color(1, 1, 1, 0)}}));
        cv.fill(Path().rect({0, h * 0.55f, float(kButtonWidth), h * 0.45f}),
                Paint::linear({0, h * 0.55f}, {0, h}, {{0, Color(0, 0, 0, 0)}, {1, Color(0, 0, 0, 0.16f)}}));
        cv.popClip();
        return cv.take();
    }
    if (name == "ring") {
        Canvas cv(256, 256);
        cv.fill(Path().ring({128, 128}, 126, 104), Color::white());
        return cv.take();
    }
    if (name == "knob") {
        Canvas cv(64, 64);
        cv.shadow(Path().circle({32, 32}, 26), Color(0, 0, 0, 0.4f), {0, 2}, 3);
        cv.fill(Path().circle({32, 31}, 26),
                Paint::linear({0, 5}, {0, 57}, {{0, Color(1, 1, 1)}, {1, Color(0.82f, 0.84f, 0.88f)}}));
        return cv.take();
    }
    if (name == "check") {
        Canvas cv(64, 64);
        cv.fill(strokePolyline({{14, 33}, {27, 46}, {51, 19}}, 9), Color::white());
        return cv.take();
    }
    if (name == "slot") {
        // One place of the red-card bar: a small upright card outline that fills when tinted.
        Canvas cv(40, 56);
        cv.fill(Path().roundedRect({1, 1, 38, 54}, 7), Color::white());
        cv.fill(Path().roundedRect({1, 1, 38, 54}, 7).roundedRect({4, 4, 32, 48}, 5).reverseLast(),
                Color(0, 0, 0, 0.25f));
        return cv.take();
    }
    if (name == "white") {
        Canvas cv(8, 8);
        cv.clear(Color::white());
        return cv.take();
    }
    if (name == "glow") {
        Canvas cv(128, 128);
        cv.fill(Path().circle({64, 64}, 63),
                Paint::radial({64, 64}, 63, {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}}));
        return cv.take();
    }
    if (name == "wrongball") {
        // A "no" sign over the aimed ball: a ring with a slash, white to be tinted.
        Canvas cv(128, 128);
        Path sign;
        sign.ring({64, 64}, 60, 48);
        sign.capsule({64 - 38, 64 - 38}, {64 + 38, 64 + 38}, 12);
        cv.fill(sign, Color::white());
        return cv.take();
    }
    if (name == "hand") {
        // The hand that offers the cue ball for placing: a pointing hand, white with a dark edge.
        Canvas cv(128, 128);
        Path hand;
        hand.capsule({58, 16}, {58, 70}, 20);   // index finger
        hand.roundedRect({40, 56, 58, 56}, 18); // palm
        hand.capsule({78, 62}, {78, 84}, 17);   // folded fingers
        hand.capsule({90, 66}, {90, 86}, 15);
        hand.capsule({44, 78}, {28, 62}, 16); // thumb
        cv.shadow(hand, Color(0, 0, 0, 0.35f), {3, 4}, 4);
        cv.fill(hand, hex(0x2A2F3A));
        cv.fill(hand, Paint::linear({0, 10}, {0, 118}, {{0, Color::white()}, {1, hex(0xDDE2EA)}}), 1,
                Affine::translate(64, 64) * Affine::scale(0.93f) * Affine::translate(-64, -62));
        return cv.take();
    }
    if (name == "arrow") {
        Canvas cv(64, 64);
        cv.fill(Path().polygon({{20, 10}, {48, 32}, {20, 54}, {14, 47}, {33, 32}, {14, 17}}), Color::white());
        return cv.take();
    }
    return {};
}

} // namespace zb::art
