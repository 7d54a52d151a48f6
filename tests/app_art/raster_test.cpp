// The rasteriser's coverage must match the true areas of shapes, or every picture's edges go wrong.
#include "app/art/canvas.h"
#include "app/art/png.h"
#include "app/art/rasterizer.h"
#include "app/art/ui_kit_art.h"

#include <gtest/gtest.h>
#include <numbers>

namespace zb::art {
namespace {

float total(const Mask& m) {
    float s = 0;
    for (float v : m.values())
        s += v;
    return s;
}

struct AreaCase {
    const char* name;
    Path path;
    float area;
};

TEST(Rasterizer, CoverageSumsToTheShapesArea) {
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<AreaCase> cases;
    cases.push_back({"circle", Path().circle({50.3f, 40.7f}, 20), pi * 400});
    cases.push_back({"rect", Path().rect({10.25f, 10.5f, 30.5f, 20}), 30.5f * 20});
    cases.push_back({"rounded rect", Path().roundedRect({5, 5, 60, 40}, 10), 60 * 40 - (4 - pi) * 100});
    cases.push_back({"ring", Path().ring({50, 50}, 30, 20), pi * (900 - 400)});
    cases.push_back(
        {"capsule", Path().capsule({20, 20}, {80, 60}, 10), std::sqrt(60.f * 60 + 40 * 40) * 10 + pi * 25});
    cases.push_back({"triangle reversed", Path().polygon({{10, 90}, {90, 90}, {50, 10}}), 0.5f * 80 * 80});
    // Half of the circle lies outside the canvas: only the inside half counts.
    cases.push_back({"clipped left", Path().circle({0, 50}, 20), pi * 400 / 2});
    for (const auto& c : cases) {
        Mask m = rasterize(c.path, 100, 100);
        EXPECT_NEAR(total(m), c.area, c.area * 0.01f) << c.name;
        Coverage b = rasterizeBounded(c.path, 100, 100);
        EXPECT_NEAR(total(b.mask), c.area, c.area * 0.01f) << c.name << " (bounded)";
    }
}

TEST(Rasterizer, OverlappingShapesSaturateAndHolesStayEmpty) {
    Path two;
    two.circle({50, 50}, 20).circle({50, 50}, 20);
    Mask m = rasterize(two, 100, 100);
    EXPECT_FLOAT_EQ(m.at(50, 50), 1.0f);
    Mask ring = rasterize(Path().ring({50, 50}, 30, 20), 100, 100);
    EXPECT_FLOAT_EQ(ring.at(50, 50), 0.0f);
    EXPECT_FLOAT_EQ(ring.at(75, 50), 1.0f);
    // Anti-aliased edge: a pixel cut in half by a vertical edge is half covered.
    Mask half = rasterize(Path().rect({10.5f, 0, 20, 100}), 40, 100);
    EXPECT_NEAR(half.at(10, 50), 0.5f, 1e-3f);
}

TEST(Canvas, ClipLimitsPaintAndSourceOverMixes) {
    Canvas c(20, 20);
    c.clear(Color::white());
    c.pushClip(Path().rect({0, 0, 10, 20}));
    c.fill(Path().rect({0, 0, 20, 20}), Color(1, 0, 0, 0.5f));
    c.popClip();
    Color left = c.pixmap().color(5, 5), right = c.pixmap().color(15, 5);
    EXPECT_NEAR(left.r, 1.0f, 1e-4f);
    EXPECT_NEAR(left.g, 0.5f, 1e-4f);
    EXPECT_EQ(right, Color::white());
}

TEST(Png, RoundTripsPixels) {
    Canvas c(37, 21);
    c.fill(Path().circle({18, 10}, 9),
           Paint::linear({0, 0}, {37, 21}, {{0, Color(1, 0, 0)}, {1, Color(0, 0, 1, 0.5f)}}));
    auto rgba = c.pixmap().toRgba8();
    auto file = encodePng(37, 21, rgba);
    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(decodePng(file, w, h, back));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
    EXPECT_EQ(back, rgba);
    file[20] ^= 0xff; // damage the header: refused, not misread
    EXPECT_FALSE(decodePng(std::vector<std::uint8_t>(file.begin(), file.begin() + 30), w, h, back));
}

TEST(Text, InkIsTrimmedAndFitsItsBox) {
    Mask m = textMask("10", {Typeface::Sans, true, 40});
    ASSERT_GT(m.width(), 0) << "no font: install fonts-noto-core";
    EXPECT_GT(m.width(), 15);
    EXPECT_LT(m.height(), 40);
    float size = fitTextSize("JOKER", {Typeface::Sans, true, 100}, 50, 50);
    Mask fitted = textMask("JOKER", {Typeface::Sans, true, size});
    EXPECT_LE(fitted.width(), 52);
}

// Plain rounded panels are nine-sliced from these pictures with the radius as every border: corners
// that differ, or arcs that stray past their border, show as notches where the arcs meet the edges.
TEST(RoundedCorners, FourMirroredArcsEachInsideItsBorderAroundWholeEdges) {
    constexpr float pi = std::numbers::pi_v<float>;
    for (int r : {1, 4, 11, 22, 40}) {
        Pixmap p = drawRoundedCorners(r);
        const int n = 2 * r + 2;
        ASSERT_EQ(p.width(), n) << r;
        ASSERT_EQ(p.height(), n) << r;
        auto alpha = [&p](int x, int y) { return p.at(x, y).a; };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                ASSERT_NEAR(alpha(x, y), alpha(n - 1 - x, y), 1e-3f)
                    << "radius " << r << " at " << x << "," << y;
                ASSERT_NEAR(alpha(x, y), alpha(x, n - 1 - y), 1e-3f)
                    << "radius " << r << " at " << x << "," << y;
            }
        // The two middle rows and columns are whole from edge to edge: the stretched cells have no fringe.
        for (int i = 0; i < n; ++i)
            for (int mid : {r, r + 1}) {
                EXPECT_NEAR(alpha(mid, i), 1, 1e-3f) << "radius " << r << " column " << mid << " row " << i;
                EXPECT_NEAR(alpha(i, mid), 1, 1e-3f) << "radius " << r << " row " << mid << " column " << i;
            }
        float corner = 0;
        for (int y = 0; y < r; ++y)
            for (int x = 0; x < r; ++x)
                corner += alpha(x, y);
        EXPECT_NEAR(corner, pi / 4 * float(r * r), 0.02f * float(r * r) + 0.1f) << "radius " << r;
    }
}

} // namespace
} // namespace zb::art
