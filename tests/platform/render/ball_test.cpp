#include "offscreen_fixture.h"
#include "platform/render/ball_renderer.h"

namespace zb {
namespace {

// Which of the face's colours dominates a lit pixel.
enum class Hue { Red, Blue, White, Other };
Hue hueOf(Color c) {
    if (c.r > 0.55f && c.g > 0.55f && c.b > 0.55f)
        return Hue::White;
    if (c.r > 2 * c.g && c.r > 2 * c.b)
        return Hue::Red;
    if (c.b > 2 * c.r && c.b > 2 * c.g)
        return Hue::Blue;
    return Hue::Other;
}

BallFace testFace() {
    BallFace f;
    f.body = Color(0.1f, 0.2f, 0.9f);
    f.band = Color(0.9f, 0.1f, 0.1f);
    f.bandHalfHeight = 0.4f;
    f.disc = Color::white();
    f.discRadius = 0.4f;
    return f;
}

TEST(BallImageTest, TheFaceTurnsWithTheBall) {
    struct Case {
        Vec3 euler;
        Hue centre;
    };
    const Case cases[] = {
        {{0, 0, 0}, Hue::White},   // the number disc faces the camera
        {{0, 180, 0}, Hue::White}, // the other disc
        {{0, 90, 0}, Hue::Red},    // the band's side
        {{90, 0, 0}, Hue::Blue},   // a pole
        {{-90, 0, 0}, Hue::Blue},
    };
    Picture img;
    for (const Case& c : cases) {
        renderBallImage(img, 64, testFace(), Quat::euler(c.euler));
        EXPECT_EQ(hueOf(img.at(32, 32)), c.centre) << c.euler.x << "," << c.euler.y;
        EXPECT_LT(img.at(1, 1).a, 0.01f); // outside the ball is clear
        EXPECT_GT(img.at(32, 2).a, 0.5f);
    }
    // Lit from the upper left: that side is brighter than the lower right.
    renderBallImage(img, 64, testFace(), Quat::euler(90, 0, 0));
    EXPECT_GT(img.at(20, 20).b, img.at(44, 44).b);
}

TEST(BallImageTest, PictureFacesMapOverTheSphere) {
    // Top half green, bottom half red: latitude +90 is the top row.
    Picture map(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            map.set(x, y, y < 8 ? Color(0, 1, 0) : Color(1, 0, 0));
    BallFace f;
    f.picture = std::make_shared<const Picture>(map);
    Picture img;
    renderBallImage(img, 48, f, Quat::identity());
    EXPECT_GT(img.at(24, 12).g, img.at(24, 12).r);
    EXPECT_GT(img.at(24, 36).r, img.at(24, 36).g);
    renderBallImage(img, 48, f, Quat::euler(0, 0, 180));
    EXPECT_GT(img.at(24, 12).r, img.at(24, 12).g);
}

class BallSceneTest : public OffscreenTest {};

TEST_F(BallSceneTest, RestingBallsAreNotRenderedAgain) {
    Object& o = engine.createObject("Ball1");
    auto& ball = o.addComponent<BallRenderer>();
    ball.setRadius(1);
    ball.setFace(testFace());
    frame();
    EXPECT_EQ(ball.imageRenders(), 1);
    EXPECT_EQ(hueOf(atWorld(pixels(), {0, 0, 0})), Hue::White);
    for (int i = 0; i < 3; ++i) {
        render.invalidate();
        frame();
    }
    EXPECT_EQ(ball.imageRenders(), 1);
    // Rolling turns the face: the band comes round.
    o.setRotation(Quat::euler(0, 90, 0));
    frame();
    EXPECT_EQ(ball.imageRenders(), 2);
    EXPECT_EQ(hueOf(atWorld(pixels(), {0, 0, 0})), Hue::Red);
    // The ball is where its object is, at its radius.
    o.setPosition({3, 1, 0});
    frame();
    Picture p = pixels();
    EXPECT_EQ(hueOf(atWorld(p, {3, 1, 0})), Hue::Red);
    EXPECT_TRUE(near(atWorld(p, {3, 2.2f, 0}), Color::black()));
    EXPECT_FALSE(near(atWorld(p, {3, 1.8f, 0}), Color::black()));
}

} // namespace
} // namespace zb
