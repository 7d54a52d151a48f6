// The exact cast and overlap geometry behind the scene queries.
#include "platform/physics/shape_queries.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace zb;
using namespace zb::physics_detail;

namespace {

// Gives the core box no extent, so the whole radius sits in the margin: a sphere is a point
// rounded by r.
QueryShape sphere(Vec3 c, float r) {
    return {c, Quat::identity(), {}, r};
}
// The margin is taken out of the half extents, so the outer faces stay at `half`: 0.25 with margin
// 0.004 is a core of 0.246 plus 0.004 of rounding. The margin must not exceed the smallest half
// extent, or the core turns negative.
QueryShape box(Vec3 c, Vec3 half, float margin, Quat q = Quat::identity()) {
    return {c, q, {half.x - margin, half.y - margin, half.z - margin}, margin};
}

struct CastCase {
    const char* name;
    QueryShape shape;
    Vec3 origin, direction;
    // A radius of 0 makes the cast a ray.
    float radius, maxDistance;
    // Travel of the cast's centre, not the gap between surfaces: from x = -3 to a 0.5 sphere with
    // radius 0.24 it is 3 - 0.5 - 0.24 = 2.26.
    std::optional<float> distance; // nullopt: no hit
    // Points from the shape towards the cast; not compared when a miss is expected.
    Vec3 normal;
};

class CastTable : public ::testing::TestWithParam<CastCase> {};

TEST_P(CastTable, HitsWhereTheGeometrySays) {
    const auto& c = GetParam();
    // The direction is normalized so that distances come out in world units; the diagonal case
    // passes {1, 1, 0}, which is 1.41 long.
    auto hit = castAgainst(c.shape, c.origin, c.direction.normalized(), c.radius, c.maxDistance);
    // Has to be an ASSERT: the lines below dereference both optionals, and this stops the test
    // when only one of them holds a value.
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.name;
    if (!hit)
        return;
    EXPECT_NEAR(hit->distance, *c.distance, 1e-5f) << c.name;
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f) << c.name;
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f) << c.name;
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f) << c.name;
    // The cast's centre at the hit lies `radius` off the reported surface point, along the normal.
    Vec3 centre = c.origin + c.direction.normalized() * hit->distance;
    EXPECT_NEAR(distance(hit->point + hit->normal * c.radius, centre), 0.0f, 1e-4f) << c.name;
    // Measured against the rounded surface, margin included, which also ties the cast to the
    // distance function.
    EXPECT_NEAR(signedDistance(c.shape, hit->point), 0.0f, 1e-4f) << c.name;
}

// The centre passes 0.3 above the edge at y = 1, so it touches sqrt(0.25 - 0.09) = 0.4 before x =
// -1. From x = -3 that is 1.6 of travel, with normal (-0.4, 0.3) / 0.5.
const float kEdge = 3 - 1 - 0.4f; // sweep of r 0.5 at height 1.3 meets the core edge at x = -1.4

// Off-centre distances come from Pythagoras: a ray 0.4 above the centre of a 0.5 sphere meets it
// sqrt(0.25 - 0.16) = 0.3 early, at 2.7. The rows also pin the limits: a hit at exactly
// maxDistance counts, a start that already overlaps reports nothing, and a touching start hits at
// 0 only when moving in. The 90 degree turn swaps the half extents 1 and 0.25, hence 3 - 0.25 =
// 2.75.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CastTable,
    ::testing::Values(
        CastCase{"ray at sphere", sphere({}, 0.5f), {-3, 0, 0}, {1, 0, 0}, 0, 100, 2.5f, {-1, 0, 0}},
        CastCase{"sphere at sphere", sphere({}, 0.5f), {-3, 0, 0}, {1, 0, 0}, 0.24f, 100, 2.26f, {-1, 0, 0}},
        CastCase{
            "ray off centre", sphere({}, 0.5f), {-3, 0.4f, 0}, {1, 0, 0}, 0, 100, 2.7f, {-0.6f, 0.8f, 0}},
        CastCase{"ray passes by", sphere({}, 0.5f), {-3, 0.6f, 0}, {1, 0, 0}, 0, 100, std::nullopt, {}},
        CastCase{"sphere grazes",
                 sphere({}, 0.5f),
                 {-3, 0.6f, 0},
                 {1, 0, 0},
                 0.24f,
                 100,
                 3 - std::sqrt(0.74f * 0.74f - 0.36f),
                 {-std::sqrt(0.74f * 0.74f - 0.36f) / 0.74f, 0.6f / 0.74f, 0}},
        CastCase{"too short", sphere({}, 0.5f), {-3, 0, 0}, {1, 0, 0}, 0.24f, 2.2f, std::nullopt, {}},
        CastCase{
            "exactly long enough", sphere({}, 0.5f), {-3, 0, 0}, {1, 0, 0}, 0.24f, 2.26f, 2.26f, {-1, 0, 0}},
        CastCase{"starts inside", sphere({}, 0.5f), {0.1f, 0, 0}, {1, 0, 0}, 0, 100, std::nullopt, {}},
        CastCase{
            "starts overlapping", sphere({}, 0.5f), {-0.6f, 0, 0}, {1, 0, 0}, 0.24f, 100, std::nullopt, {}},
        CastCase{
            "touching, moving in", sphere({}, 0.5f), {-0.74f, 0, 0}, {1, 0, 0}, 0.24f, 100, 0.0f, {-1, 0, 0}},
        CastCase{"touching, moving away",
                 sphere({}, 0.5f),
                 {-0.74f, 0, 0},
                 {-1, 0, 0},
                 0.24f,
                 100,
                 std::nullopt,
                 {}},
        CastCase{"behind the start", sphere({}, 0.5f), {3, 0, 0}, {1, 0, 0}, 0.24f, 100, std::nullopt, {}},
        CastCase{"ray at sharp box",
                 box({}, {1, 0.5f, 0.5f}, 0),
                 {-3, 0.2f, 0},
                 {1, 0, 0},
                 0,
                 100,
                 2.0f,
                 {-1, 0, 0}},
        CastCase{"sphere at box face",
                 box({}, {1, 0.25f, 0.5f}, 0.004f),
                 {-3, 0, 0},
                 {1, 0, 0},
                 0.24f,
                 100,
                 1.76f,
                 {-1, 0, 0}},
        CastCase{"sphere at box edge",
                 box({}, {1, 1, 1}, 0),
                 {-3, 1.3f, 0},
                 {1, 0, 0},
                 0.5f,
                 100,
                 kEdge,
                 {-0.8f, 0.6f, 0}},
        CastCase{"sphere at box corner",
                 box({}, {1, 1, 1}, 0),
                 {-3, 1.3f, 1.3f},
                 {1, 0, 0},
                 0.5f,
                 100,
                 3 - 1 - std::sqrt(0.25f - 0.18f),
                 {-std::sqrt(0.25f - 0.18f) / 0.5f, 0.6f, 0.6f}},
        CastCase{"sphere misses box",
                 box({}, {1, 1, 1}, 0),
                 {-3, 1.6f, 0},
                 {1, 0, 0},
                 0.5f,
                 100,
                 std::nullopt,
                 {}},
        CastCase{"turned box",
                 box({}, {1, 0.25f, 0.5f}, 0, Quat::euler(0, 0, 90)),
                 {-3, 0, 0},
                 {1, 0, 0},
                 0,
                 100,
                 2.75f,
                 {-1, 0, 0}},
        CastCase{"diagonal at sphere",
                 sphere({1, 1, 0}, 0.5f),
                 {0, 0, 0},
                 {1, 1, 0},
                 0,
                 100,
                 std::sqrt(2.0f) - 0.5f,
                 {-0.70710678f, -0.70710678f, 0}},
        CastCase{"down the depth axis",
                 box({0, 0, 2}, {1, 1, 0.1f}, 0.004f),
                 {0.3f, 0.2f, -10},
                 {0, 0, 1},
                 0,
                 1000,
                 11.9f,
                 {0, 0, -1}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so two case names must not differ in punctuation alone.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// Pins the boundary from both sides: exact contact is an overlap, a gap of 0.0001 is not.
TEST(ShapeOverlap, TouchingCountsAndGapsDoNot) {
    QueryShape ball = sphere({0, 0, 0}, 0.24f);
    EXPECT_TRUE(overlapsSphere(ball, {0.48f, 0, 0}, 0.24f));
    EXPECT_FALSE(overlapsSphere(ball, {0.4801f, 0, 0}, 0.24f));
    // The lower face lies at y = 1 - 0.25 = 0.75, so a 0.24 ball centred at 0.51 just touches it.
    // The later corner check is 0.1 outside on both axes; the rounding adds about 0.0017 there,
    // within the 0.004 tolerance.
    QueryShape cushion = box({0, 1, 0}, {2, 0.25f, 0.5f}, 0.004f);
    EXPECT_TRUE(overlapsSphere(cushion, {0.5f, 0.75f - 0.24f, 0}, 0.24f));
    EXPECT_FALSE(overlapsSphere(cushion, {0.5f, 0.75f - 0.2401f, 0}, 0.24f));
    // Near a corner the box is rounded by its margin only.
    EXPECT_NEAR(signedDistance(cushion, {2.1f, 0.65f, 0}), 0.1f * std::sqrt(2.0f) - 0.0f, 0.004f);
    // Inside the box the distance must go negative, not stop at zero.
    EXPECT_LT(signedDistance(cushion, {0, 1, 0}), 0.0f);
}

} // namespace
