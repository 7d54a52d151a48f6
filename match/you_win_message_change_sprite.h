#pragma once
// The two-player result stamp: shown at the end of the match (switched to the lose picture for a loss),
// it plays its "uWinStamp" state and, when that state has ended, leads on to the finish scene: after a
// win through a confetti shower of `confettiSeconds`, after a loss at once. The end of the state is what
// drives it, so no missing animation event can keep the table waiting; without an animator it goes on
// after `stampSeconds`.
#include "platform/core/component.h"
#include "platform/render/picture.h"

#include <string>

namespace zb {
class Object;
class SpriteRenderer;
} // namespace zb

class YouWinMessageChangeSprite : public zb::Component {
public:
    zb::PictureHandle other;                // the lose picture
    zb::SpriteRenderer* stamp = nullptr;    // the picture shown (the object's own when unset)
    zb::Object* ConfettiTemplate = nullptr; // made at the template's place for a win
    float confettiSeconds = 3.5f;
    float stampSeconds = 1.5f;    // used when the object has no "uWinStamp" state
    float maxStampSeconds = 6.0f; // the longest wait for the state's end
    std::string finishScene = "5.Finish";

    void Show(bool win);
    void loadWinnerScene();
    bool won() const { return won_; }
    bool finishLoading() const { return loading_; }

private:
    zb::Routine afterStamp();
    zb::Routine confetti();
    bool won_ = false;
    bool shown_ = false;
    bool loading_ = false;
};
