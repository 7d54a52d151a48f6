#pragma once
// Binds the master volume slider: once the sound master exists the slider shows its volume, and moving
// the slider sets it.
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace zb {
class Slider;
}

class VolumeController : public zb::Component {
public:
    zb::Slider* barSlider = nullptr;

    // The slider's change action: the master volume becomes the slider's value.
    void TweakVolume();

protected:
    void start() override;

private:
    [[nodiscard]] zb::Routine showVolumeWhenReady();
};
