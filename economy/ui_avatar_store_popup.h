#pragma once
// The avatar pop-up: each time it is shown it rebuilds the avatar grid of its AvatarsStoreObject.
#include "platform/core/component.h"

namespace zb {
class Object;
}

class UIAvatarStorePopup : public zb::Component {
public:
    zb::Object* AvatarsStoreObject = nullptr;
    void Shown();
    void onCloned(const zb::CloneMap& map) override;

protected:
    void awake() override;

private:
    bool hooked_ = false;
};
