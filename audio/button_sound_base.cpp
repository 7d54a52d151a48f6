#include "audio/button_sound_base.h"

#include "audio/sound_master.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

void ButtonSoundBase::awake() {
    auto* button = object().getComponent<zb::Button>();
    if (!button)
        return;
    // The button may outlive this component: the connection ends with it.
    click_ = button->onClick().connect([this] { OnClick(); });
}

void ButtonSoundBase::OnClick() {
    SoundMaster* master = SoundMaster::Instance;
    if (!master)
        return;
    master->PlayClip(0, clickSound ? clickSound : defaultClip(*master));
}
