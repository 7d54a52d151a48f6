#pragma once
// The card manager's sounds, played through the sound component (kept across scenes with it).
#include "game/cards_manager_hooks.h"
#include "platform/core/component.h"

namespace zb::app {

class CardSoundsBridge : public Component, public CardSounds {
public:
    void SoundPlayAllCardsShuffel(float playDelay) override;
    void SoundPlaySingleCardShuffel(float playDelay) override;
    void SoundPlayShowDropCard(float playDelay) override;
};

} // namespace zb::app
