/*
 * Shows the result of a two-player match, settles it once and leads on to the menu or a rematch.
 * The outcome, names, stake and owed settlement come from GameManager, which start reads when the
 * scene opens. A rematch checks the balance, charges the fee asynchronously and loads the table on
 * success. The two ways out share leaving_, so whichever is taken first wins.
 */
#include "match/finish_eve_v2.h"

#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "game/match_saves.h"
#include "match/match_sounds.h"
#include "match/table_exit.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

#include <cstdio>

std::string FinishEveV2::PrizeText(std::int32_t x) {
    auto scaled = [x](std::int32_t divisor, const char* unit) {
        char buffer[32];
        // Exact multiples drop the decimal: 2000 gives "2k", 1500 gives "1.5k" and 2500000 gives
        // "2.5M".
        if (x % divisor == 0)
            std::snprintf(buffer, sizeof buffer, "%d%s", x / divisor, unit);
        else
            std::snprintf(buffer, sizeof buffer, "%.1f%s", double(x) / divisor, unit);
        return std::string(buffer);
    };
    if (x >= 1000000)
        return scaled(1000000, "M");
    if (x >= 1000)
        return scaled(1000, "k");
    return std::to_string(x);
}

void FinishEveV2::start() {
    GameManager& gm = GameManager::Instance();
    // A player without a name yet still reads as someone.
    if (myName)
        myName->setText(gm.MyUserName.empty() ? "You" : gm.MyUserName);
    if (oppoText)
        oppoText->setText(gm.OppUserName.empty() ? "Opponent" : gm.OppUserName);
    // In the game scene the component serves only to fill in the names; settling there would pay
    // before a result exists.
    if (isGameScene)
        return;
    rematchRequest = false;
    sentRematch = false;
    bool won = gm.iWon;
    if (resultText)
        resultText->setText(won ? "YOU WIN" : "YOU LOSE");
    if (zb::Object* banner = won ? myWinnerObject : opponentWinnerObject) {
        banner->setActive(true);
        if (auto* animator = banner->getComponent<zb::Animator>())
            animator->play("WinnerText");
    }
    MatchSounds::PlayThen(won ? &SoundController::SoundPlayHandClapping : &SoundController::SoundPlayOhhFail);
    if (gm.finishOwed) {
        // Cleared before settling, so another start of this scene for the same match does not pay
        // or raise the level again.
        gm.finishOwed = false;
        settle(won);
    }
    // After the prize has reached the record, so a win that makes the stake affordable offers it.
    if (rematchButton && gm.MyCoins < gm.payoutCoins)
        rematchButton->setActive(false);
    if (myImage && gm.Myavatar)
        myImage->setPicture(gm.Myavatar);
    if (oppoImage && gm.Oppavatar)
        oppoImage->setPicture(gm.Oppavatar);
    // The same doubled stake that settle pays: a payoutCoins of 500 shows "1k".
    if (prizeText)
        prizeText->setText(PrizeText(2 * gm.payoutCoins));
}

void FinishEveV2::settle(bool won) {
    GameManager& gm = GameManager::Instance();
    settled_ = true;
    if (won) {
        std::int32_t prize = 2 * gm.payoutCoins;
        if (CoinUpdates* updates = GameManager::GetCoinUpdates()) {
            // The callback captures the amount by value and not this, so an answer arriving after
            // the scene has gone can still record the debt.
            updates->UpdateCoins(prize, gamstate::end, [prize](bool kept) {
                if (kept)
                    return;
                zb::log::error("FinishEveV2: the back-end refused the prize, kept owed for the next start");
                GameManager::AddCoinDepts(prize);
            });
        } else {
            zb::log::error("FinishEveV2: no back-end coin update, the prize is kept owed");
            GameManager::AddCoinDepts(prize);
        }
    }
    // Both outcomes raise the level, a loss by less; the score below grows by 100 either way.
    gm.MyLevel += won ? 0.84f : 0.35f;
    if (MatchSaves::SaveLevel)
        MatchSaves::SaveLevel(gm.MyLevel);
    highscore += 100;
    if (MatchSaves::SaveHighscore)
        MatchSaves::SaveHighscore(highscore);
}

void FinishEveV2::message(const std::string& text) {
    // Kept and logged even when the scene has no text field for it.
    lastMessage = text;
    zb::log::info(text);
    if (messageText) {
        messageText->object().setActive(true);
        messageText->setText(text);
    }
}

void FinishEveV2::loadMenuScene() {
    if (leaving_)
        return;
    leaving_ = true;
    const std::string& menu = GameManager::Instance().menuScene;
    if (!engine().loadScene(menu))
        zb::log::error("FinishEveV2: there is no scene named " + menu);
}

void FinishEveV2::startGameScene() {
    if (leaving_)
        return;
    leaving_ = true;
    // Has to precede the load, so GameManager already holds the paid restart when the table's
    // scene starts.
    GameManager::Instance().PrepareTableStart(GameManager::TableStart::PaidRestart);
    if (!engine().loadScene(gameScene))
        zb::log::error("FinishEveV2: there is no scene named " + gameScene);
}

void FinishEveV2::Rematch() {
    // charging_ covers the wait for the back-end, so a second press cannot charge the fee twice;
    // leaving_ covers the time after that.
    if (charging_ || leaving_)
        return;
    GameManager& gm = GameManager::Instance();
    // Checked locally first, so a player who is short gets the message without a charge being
    // attempted.
    if (gm.MyCoins < gm.entryCoins) {
        message(TableExit::kNotEnoughCoins);
        return;
    }
    rematchRequest = true;
    charging_ = true;
    gm.Solo = false;
    // Both callbacks use this, so the watch goes along to tell whether the component still exists
    // when the answer comes.
    TableExit::ChargeEntryFee(
        alive_.watch(),
        [this] {
            charging_ = false;
            sentRematch = true;
            startGameScene();
        },
        [this](const std::string& why) {
            // Both flags are cleared on refusal so the player can ask for a rematch again.
            charging_ = false;
            rematchRequest = false;
            message(why);
        });
}
