/*
 * Ties a slider to the master volume in both directions, checking once a frame after start until a
 * sound master exists to read the level from.
 */
#include "audio/volume_controller.h"

#include "audio/sound_master.h"
#include "platform/ui/slider.h"

void VolumeController::start() {
    if (barSlider)
        keepConnected(barSlider->onValueChanged().connect([this](float) { TweakVolume(); }));
    startRoutine(showVolumeWhenReady());
}

zb::Routine VolumeController::showVolumeWhenReady() {
    while (!SoundMaster::Instance)
        co_await zb::nextFrame();
    if (barSlider)
        barSlider->setValue(SoundMaster::Instance->Volume(), false);
}

// Without a slider or a sound master the move has no effect.
void VolumeController::TweakVolume() {
    if (barSlider && SoundMaster::Instance)
        SoundMaster::Instance->SetVolume(barSlider->value());
}
