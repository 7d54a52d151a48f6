#pragma once
// BannerSlider: the menu's banner carousel. Every `changeTime` seconds all banners slide one place to the
// left together; the one that leaves on the left re-enters from the right, and the page dots follow. A
// carousel of one banner stays still. MoveLeft while the banners are moving is ignored.
//
// The banners are interface rectangles laid out side by side one parent width apart, starting from where
// the first banner is placed in the scene; position 0 is the parking place one width to the left.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/picture.h"

#include <functional>
#include <memory>
#include <vector>

namespace zb {
class Image;
class RectTransform;
} // namespace zb

// One banner and its place among the carousel's positions.
struct Slide {
    zb::RectTransform* rT = nullptr;
    int position = 0;
    std::shared_ptr<const std::vector<zb::Vec2>> positions; // shared with the slider
};

class BannerSlider : public zb::Component {
public:
    // ---- Scene values ----
    std::vector<zb::RectTransform*> sliderTransforms; // the banners, in order
    std::vector<zb::Image*> navs;                     // the page dots
    zb::PictureHandle emptyNav;
    zb::PictureHandle fullNav;
    float changeTime = 3;     // seconds between automatic moves
    float moveSeconds = 0.2f; // length of an automatic move

    // ---- Runtime ----
    std::vector<Slide> slides;
    zb::RectTransform* parent = nullptr;                    // the carousel's own rectangle
    std::shared_ptr<std::vector<zb::Vec2>> sliderPositions; // banner count + 1 anchored positions
    int current = 0;                                        // pages moved so far
    int length = 0;
    bool sliderOn = false;
    float dTime = 0;
    bool moving = false;

    // Slides every banner one place left over `time` seconds, then calls `completeCallBack` (may be empty).
    void MoveLeft(float time, std::function<void()> completeCallBack);

protected:
    void start() override;
    void update() override;

private:
    void UpdateNavs();
    void place(const Slide& s, float x);

    struct Move {
        float elapsed = 0, length = 0;
        std::vector<float> fromX, toX;
        std::function<void()> done;
    };
    Move move_;
};
