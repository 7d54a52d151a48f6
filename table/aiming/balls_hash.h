#pragma once
// The rank label of an object ball ("A", "2" ... "10", "J", "Q", "K", "Jo"), shown above the ball while
// the player holds the show-numbers button. The label is made from the scene's template a second after
// the ball appears; it grows to its full width when it becomes shown and follows the ball while shown.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <string>

namespace zb {
class Object;
class TextLabel;
} // namespace zb

class BallsHash : public zb::Component {
public:
    zb::Object* labelTemplate = nullptr; // a board with a picture and a text (scene data)
    zb::Object* board = nullptr;         // this ball's label, once made
    std::int32_t ballNumber = 0;
    std::string numberstring;
    zb::Vec2 newVector; // the label's size when made (x scale, y scale)
    zb::Vec3 labelOffset{0, 0.42f, -1.0f};
    float setupDelay = 1.0f;
    float growStep = 0.125f; // of the full width, per frame

    void ShowBallsNumber();
    void HideBallsNumber();
    std::int32_t GetBallNo() const { return ballNumber; }
    bool labelShown() const { return shown_; }
    float labelWidth() const { return width_; }

    // The label text of a ball number (empty for the cue ball and unknown numbers).
    [[nodiscard]] static std::string LabelText(int number);
    // The number in a tag "Ball<n>" (0 for anything else).
    [[nodiscard]] static int NumberFromTag(const std::string& tag);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void setUp();
    [[nodiscard]] bool onTable() const;
    bool shown_ = false;
    float width_ = 0;
};
