/*
 * Fills the two-player header once, at start, from the values in GameManager. awake() claims the
 * single instance and onDestroy() gives it up, and labels or avatars that are unset are skipped.
 */
#include "match/ui_controller_2vs.h"

#include "game/game_manager.h"
#include "match/match_coins.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"

namespace {
void setText(zb::TextLabel* label, const std::string& text) {
    if (label)
        label->setText(text);
}
} // namespace

void UIController2VS::awake() {
    claimInstance();
}

void UIController2VS::onDestroy() {
    releaseInstance();
}

void UIController2VS::start() {
    // A component that does not hold the instance writes nothing.
    if (Instance != this)
        return;
    const GameManager& gm = GameManager::Instance();
    // The escape is the plus-minus sign, as the joker coins can be won or lost: a payout of 50
    // reads "JK ±50".
    std::string joker = "JK \u00b1" + std::to_string(gm.jokerPayoutCoins);
    setText(L_JokerUint, joker);
    setText(R_JokerUint, joker);
    setText(MyNameText, gm.MyUserName);
    setText(OppNameText, gm.OppUserName);
    setText(CommonPirzeText, PrizeText(gm.commonCoins));
    if (myAvatar && gm.Myavatar)
        myAvatar->setPicture(gm.Myavatar);
    if (oppAvatar && gm.Oppavatar)
        oppAvatar->setPicture(gm.Oppavatar);
}
