/*
 * Forwards the card manager's sound requests, delay unchanged, to the shared sound controller.
 * Each call checks Instance first, so a request made while there is no controller is silently
 * dropped.
 */
#include "app/card_sounds.h"

#include "audio/sound_controller.h"

namespace zb::app {

void CardSoundsBridge::SoundPlayAllCardsShuffel(float playDelay) {
    if (SoundController::Instance)
        SoundController::Instance->SoundPlayAllCardsShuffel(playDelay);
}

void CardSoundsBridge::SoundPlaySingleCardShuffel(float playDelay) {
    if (SoundController::Instance)
        SoundController::Instance->SoundPlaySingleCardShuffel(playDelay);
}

void CardSoundsBridge::SoundPlayShowDropCard(float playDelay) {
    if (SoundController::Instance)
        SoundController::Instance->SoundPlayShowDropCard(playDelay);
}

} // namespace zb::app
