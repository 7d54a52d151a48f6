/*
 * Shows fouls, colours the red-card bars and asks the dealer for the foul card. ShowRedCard sets
 * picture and text, then starts the "RedCard" state, whose end leads to the deal; without that
 * state it asks for the card directly. The blink methods pick a bar from GameController and share
 * one routine, under a separate name for each bar.
 */
#include "match/red_cards.h"

#include "audio/table_sounds.h"
#include "game/card_dealer.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/after_red_card.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/ui/animator.h"

int RedCards::FoulPictureIndex(const std::string& m) {
    if (m == StaticString::invalidShotNoBandContact || m == StaticString::invalidStrike)
        return 0;
    if (m == StaticString::noJkPoted || m == StaticString::noLicsense)
        return 1;
    if (m == StaticString::potedCueBall)
        return 2;
    if (m == StaticString::wrongNumber)
        return 3;
    return -1;
}

void RedCards::ShowRedCard(const std::string& message) {
    int index = FoulPictureIndex(message);
    // With -1 both the picture and shownPicture keep their last values, while the message text
    // still changes.
    if (index >= 0) {
        shownPicture = index;
        if (FoulImage)
            FoulImage->setPicture(RedCardsImg[std::size_t(index)]);
    }
    if (FoulInfo)
        FoulInfo->setText(message);
    TableSounds::Play("whistle");
    ++presentations;
    // Once the state has started, dealing is left to the behaviour on it, so the method returns
    // here.
    if (RedCard && RedCard->play("RedCard"))
        return;
    // A display without its animation still deals the card.
    AfterRedCard::GiveCardIfDue(engine());
}

bool RedCards::presenting() const {
    return RedCard && RedCard->isPlaying("RedCard");
}

// A count beyond the bar is cut to its size, and null slots are skipped: n = 5 on a bar of 3
// colours 3.
void RedCards::FillRed(const std::vector<zb::SpriteRenderer*>& bar, int n) {
    for (int i = 0; i < n && std::size_t(i) < bar.size(); ++i)
        if (bar[std::size_t(i)])
            bar[std::size_t(i)]->setColor(kRed);
}

// The slots are taken by value because the routine goes on after its caller has returned, and
// needs its own list across the waits.
zb::Routine RedCards::Blink(int times, float buffer, std::vector<zb::SpriteRenderer*> slots) {
    auto paint = [&slots](zb::Color c) {
        for (auto* s : slots)
            if (s)
                s->setColor(c);
    };
    blinkCycles = 0;
    // The test includes 0, so there is one cycle more than `times`: 2 gives 3 cycles, which at a
    // buffer of 0.5 take 3 seconds. A negative value skips straight to the final red.
    while (times >= 0) {
        paint(kRed);
        co_await zb::seconds(buffer);
        paint(kBlack);
        ++blinkCycles;
        times -= 1;
        co_await zb::seconds(buffer);
    }
    paint(kRed);
}

void RedCards::blink(const char* name, const std::vector<zb::SpriteRenderer*>& bar, int n, float buffer,
                     int times) {
    std::vector<zb::SpriteRenderer*> slots;
    for (int i = 0; i < n && std::size_t(i) < bar.size(); ++i)
        slots.push_back(bar[std::size_t(i)]);
    // A new blink of the same bar takes over from one still running.
    stopRoutine(name);
    startRoutine(Blink(times, buffer, std::move(slots)), name);
}

void RedCards::solo_blinkRedCard(int n, float buffer, int times) {
    if (GameController* g = GameController::Instance)
        blink("soloBlink", g->RedCardsBar, n, buffer, times);
}

void RedCards::L_blinkRedCard(int n, float buffer, int times) {
    if (GameController* g = GameController::Instance)
        blink("leftBlink", g->L_RedCardsBar, n, buffer, times);
}

void RedCards::R_blinkRedCard(int n, float buffer, int times) {
    if (GameController* g = GameController::Instance)
        blink("rightBlink", g->R_RedCardsBar, n, buffer, times);
}

// Solo is tested first and so wins if both flags are set. With neither flag, or without a dealer,
// no card is dealt and cardsDealt stays as it is.
void RedCards::SheffulACard() {
    CardDealer* dealer = CardDealer::Instance;
    if (!dealer)
        return;
    GameManager& gm = GameManager::Instance();
    if (gm.Solo) {
        ++cardsDealt;
        dealer->Solo_FaulDeck();
    } else if (gm.OppBot) {
        ++cardsDealt;
        dealer->FaulDeck_2V();
    }
}
