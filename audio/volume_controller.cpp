#include "audio/volume_controller.h"

#include "audio/sound_master.h"
#include "platform/ui/slider.h"

void VolumeController::start() {
    if (barSlider)
        listener_ = barSlider->onValueChanged().addListener([this](float) { TweakVolume(); });
    startRoutine(showVolumeWhenReady());
}

zb::Routine VolumeController::showVolumeWhenReady() {
    while (!SoundMaster::Instance)
        co_await zb::nextFrame();
    if (barSlider)
        barSlider->setValue(SoundMaster::Instance->Volume(), false);
}

void VolumeController::TweakVolume() {
    if (barSlider && SoundMaster::Instance)
        SoundMaster::Instance->SetVolume(barSlider->value());
}

void VolumeController::onDestroy() {
    if (barSlider && listener_ != 0 && !barSlider->isDestroyed())
        barSlider->onValueChanged().removeListener(listener_);
}
