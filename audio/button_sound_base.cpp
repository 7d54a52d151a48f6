#include "audio/button_sound_base.h"

#include "audio/sound_master.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

void ButtonSoundBase::awake() {
    auto* button = object().getComponent<zb::Button>();
    if (!button)
        return;
    if (listener_ != 0)
        button->onClick().removeListener(listener_);
    listener_ = button->onClick().addListener([this] { OnClick(); });
}

void ButtonSoundBase::onDestroy() {
    // The button may outlive this component; it must not call into it afterwards.
    if (auto* button = object().getComponent<zb::Button>(); button && listener_ != 0)
        button->onClick().removeListener(listener_);
    listener_ = 0;
}

void ButtonSoundBase::OnClick() {
    SoundMaster* master = SoundMaster::Instance;
    if (!master)
        return;
    master->PlayClip(0, clickSound ? clickSound : defaultClip(*master));
}
