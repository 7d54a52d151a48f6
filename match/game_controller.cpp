/*
 * Runs a table from scene start to decided match, for solo and two-player play alike. Starting
 * picks one of two set-ups, which look up the scene's objects, fill the labels and clear the shot
 * facts; the decks must be handed over before ReadyShot, which passes them on and opens the
 * controls. During a shot the facts collect in public fields, are judged, copied for later readers
 * and then reset. The outcome travels through the iWon and iLost flags of GameManager: they have
 * to be raised before FinishGame, which stops play and starts the closing sequence once per match.
 */
#include "match/game_controller.h"

#include "audio/table_sounds.h"
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/match_saves.h"
#include "game/static_string.h"
#include "match/finish_eve.h"
#include "match/joker_flip.h"
#include "match/match_coins.h"
#include "match/match_sounds.h"
#include "match/online_turn_timer.h"
#include "match/red_cards.h"
#include "match/solo_game_timer.h"
#include "match/ui_controller_2vs.h"
#include "match/you_win_message_change_sprite.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"

#include <algorithm>
#include <cctype>

namespace {

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Yields null both when the named object is absent and when it lacks the component, so callers
// need a single null check.
template <class T> T* componentOn(zb::Engine& engine, const char* name) {
    zb::Object* o = engine.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

} // namespace

// A controller that fails to claim the instance leaves here without a MatchCoins; the one in
// charge has `coins` set from this point on.
void GameController::awake() {
    if (!claimInstance())
        return;
    coins = object().getComponent<MatchCoins>();
    if (!coins)
        coins = &object().addComponent<MatchCoins>();
}

void GameController::onDestroy() {
    releaseInstance();
}

void GameController::start() {
    // A surplus controller may still get its start call, so the instance is checked again before
    // it can touch the table's shared state.
    if (Instance != this)
        return;
    // A fresh entry clears the one-free-restart marker; a restart starts from the entry prize.
    GameManager::Instance().TableStarted();
    finishevents = engine().find("FinishEvent");
    finishEve = finishevents ? finishevents->getComponent<FinishEve>() : nullptr;
    // Leaving through the finish sequence stops the end routines too, so none of them fires while
    // the scene is changing.
    if (finishEve)
        finishEve->beforeSceneChange = [this] { StopPlay(true); };
    // A stamp already assigned is kept; the search covers scenes that did not set one.
    if (!resultStamp)
        resultStamp = engine().findComponent<YouWinMessageChangeSprite>();
    if (GameManager::Instance().Solo)
        SoloStart();
    else
        TwoPlayerStart();
    // Keeping the screen awake during a match is the platform's business; the desktop does not dim.
}

void GameController::setText(zb::TextLabel* label, const std::string& text) {
    if (label)
        label->setText(text);
}

// Numbers above 20 use the dragon folder unless standardOnly is set: 20 gives
// "Cues/Standard/cue20", 21 gives "Cues/Dragon/cue21", and 21 with standardOnly gives
// "Cues/Standard/cue21". Lowercasing covers the file part and leaves the folder's capitals alone.
std::string GameController::CuePicturePath(int index, bool standardOnly) const {
    const std::string& folder = (!standardOnly && index > 20) ? dragon_cuesFilePath : stardnard_cuesFilePath;
    return folder + lower(filename + std::to_string(index));
}

// Solo set-up. Objects assigned in the scene take precedence, and the lookups by name or the
// fallback fields fill the gaps.
void GameController::SoloStart() {
    GameManager& gm = GameManager::Instance();
    TableSounds::Play("ballRack");
    setText(JokerLabelText, "Joker \u00b1" + std::to_string(gm.jokerPayoutCoins));
    setText(MyCoinsText, std::to_string(gm.MyCoins));
    setText(MyNameText, gm.MyUserName);
    // The "X2" matches what FinishGame books for a solo win: with commonCoins at 500 the label
    // reads "500 X2" and the win adds 1000 to the coins owed.
    setText(CommonPirzeText, std::to_string(gm.commonCoins) + " X2");
    if (myAvatar && gm.Myavatar)
        myAvatar->setPicture(gm.Myavatar);
    zb::Engine& e = engine();
    // Filling this pointer is what makes ActiveCueController choose the solo side;
    // onlineCuecontrol stays null at this table.
    soloCuecontrol = componentOn<ShotTurnHooks>(e, "CueBall");
    redcards = componentOn<RedCards>(e, "Foul");
    if (!SoloTimer)
        SoloTimer = e.find("SoloTimer");
    sologamertimer = SoloTimer ? SoloTimer->getComponent<Solo_GameTimer>() : nullptr;
    if (!JokerPraiseanim)
        JokerPraiseanim = JokerPraise;
    if (!wintransfercoineffect)
        wintransfercoineffect = WinCoinTransfer;
    MyCuesprite = zb::Resources::load(CuePicturePath(gm.qIndex));
    SetMy_CueSkin();
    if (PowerIndicator && MyCuesprite)
        PowerIndicator->setPicture(MyCuesprite);
    if (ScreenWipe)
        ScreenWipe->setActive(false);
    // ResetGame leaves the card counters as they are, so writeCounters follows to bring the labels
    // in line with them.
    ResetGame();
    writeCounters();
}

// Two-player set-up. The labels and bars come from the header, so they have to be copied before
// writeCounters runs; without a header, setText skips whichever labels are still null.
void GameController::TwoPlayerStart() {
    GameManager& gm = GameManager::Instance();
    zb::Engine& e = engine();
    onlineCuecontrol = componentOn<ShotTurnHooks>(e, "CueBall");
    redcards = componentOn<RedCards>(e, "Foul");
    // The counters write into the two-player header's texts.
    if (UIController2VS* header = UIController2VS::Instance) {
        L_RedCardsBar = header->L_RedCardsBar;
        R_RedCardsBar = header->R_RedCardsBar;
        L_RedCardCountText = header->L_RedcardText;
        R_RedCardCountText = header->R_RedcardText;
        L_CardsLeftCountText = header->L_CardsLeftText;
        R_CardsLeftCountText = header->R_CardsLeftText;
    }
    // The opponent's cue is held to the standard folder, whatever its number; the player's own cue
    // below may come from the dragon folder.
    OppCuesprite = zb::Resources::load(CuePicturePath(gm.ai_qIndex, true));
    MyCuesprite = zb::Resources::load(CuePicturePath(gm.qIndex));
    SetMy_CueSkin();
    if (PowerIndicator && MyCuesprite)
        PowerIndicator->setPicture(MyCuesprite);
    ResetGame();
    writeCounters();
}

// Clears the potted balls and the empty-deck marks along with the shot facts. A deck mark left
// over from before would make CheckCardsEmptynessAndRedCards report a decided match at once.
// Counters, matchOver and result are not touched here.
void GameController::ResetGame() {
    ResetRules();
    GameManager& gm = GameManager::Instance();
    gm.CurrentPottedBalls = {};
    gm.L_CurrentPottedBalls = {};
    gm.R_CurrentPottedBalls = {};
    if (CardsManager* cards = CardsManager::Instance) {
        cards->leftDeckEmpty = false;
        cards->rightDeckEmpty = false;
    }
    isplayRing = false;
}

// Prepares the facts for the next shot. BallsStriked is left alone because JudgeRecordedShot uses
// it to tell the opening shot from later ones.
void GameController::ResetRules() {
    BallTouchedBand = 0;
    FirstBallTouched = false;
    WasFault = false;
    ValidPot = false;
    isJokerTouched = false;
    isJokeerDropped = false;
    FaultMessage.clear();
    PickUpMessage.clear();
    // The outcome flags go as well, so a win or loss must have reached FinishGame before this
    // runs, or it is lost.
    GameManager::Instance().iWon = false;
    GameManager::Instance().iLost = false;
}

// Each set-up fills one of the two pointers, so testing the solo one is enough. The result is null
// when "CueBall" carries no controller, and callers have to check for that.
ShotTurnHooks* GameController::ActiveCueController() const {
    if (soloCuecontrol)
        return soloCuecontrol;
    return onlineCuecontrol;
}

// Opens the table for shooting once the hands are dealt. The controller receives its hand before
// its controls appear. When the controller is missing, the method returns early and isplayRing
// stays false.
void GameController::ReadyShot() {
    GameManager& gm = GameManager::Instance();
    BallsManager* registry = BallsManager::Instance;
    if (gm.Solo) {
        if (!soloCuecontrol)
            return;
        soloCuecontrol->TakeHand(SoloDeck, JokerCard, nullptr);
        soloCuecontrol->ShowControls();
        if (registry)
            registry->CUE_DROP = true;
        isplayRing = true;
        return;
    }
    // A two-player table is opened here just for a match against the bot.
    if (!gm.OppBot || !onlineCuecontrol)
        return;
    onlineCuecontrol->TakeHand(LeftDeck, L_JokerCard, R_JokerCard);
    onlineCuecontrol->ShowControls();
    if (registry)
        registry->CUE_DROP = true;
    // The first turn's clock starts with the first shot, not with the deal.
    onlineCuecontrol->ResetTurnClock();
    isplayRing = true;
}

// Writes both tables' labels in one go; those that the current table lacks are null and skipped.
// Two solo red cards, for example, show as "2/4".
void GameController::writeCounters() {
    setText(RedCardCountText, std::to_string(RedCardCount) + "/4");
    setText(CardsLeftCountText, "Left : " + std::to_string(CardsLeftCount));
    setText(DroppedCardsCount, "Dropped : " + std::to_string(CardsDroppedCount));
    setText(L_RedCardCountText, std::to_string(L_RedCardCount) + "/4");
    setText(R_RedCardCountText, std::to_string(R_RedCardCount) + "/4");
    setText(L_CardsLeftCountText, "LEFT : " + std::to_string(L_CardsLeftCount));
    setText(R_CardsLeftCountText, "LEFT : " + std::to_string(R_CardsLeftCount));
}

// A normal call adds a card and a joker revoke takes one away: from 5 the count goes to 6 or to 4.
void GameController::UpdateLeftCount(bool isjokerrevoke) {
    CardsLeftCount += isjokerrevoke ? -1 : 1;
    writeCounters();
}

// Either flag turns the step into a decrease, and both together still take off a single card: 7
// becomes 6, not 5.
void GameController::L_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) {
    L_CardsLeftCount += (isjokerrevoke || dropBalls) ? -1 : 1;
    writeCounters();
}

void GameController::R_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) {
    R_CardsLeftCount += (isjokerrevoke || dropBalls) ? -1 : 1;
    writeCounters();
}

// Moves one card between the two counts, so their sum stays the same: 7 left and 2 dropped become
// 6 and 3.
void GameController::UpdateDroppedCount() {
    CardsLeftCount -= 1;
    CardsDroppedCount += 1;
    writeCounters();
}

// The left deck is tested first, so it wins if both are marked empty. Flags are raised here but
// not cleared, so a result already set by a fourth red card also makes this return true.
bool GameController::CheckCardsEmptynessAndRedCards() {
    GameManager& gm = GameManager::Instance();
    CardsManager* cards = CardsManager::Instance;
    if (cards && cards->leftDeckEmpty)
        gm.iWon = true;
    else if (cards && cards->rightDeckEmpty)
        gm.iLost = true;
    return gm.iWon || gm.iLost;
}

// A table without a solo timer counts as alive, so the clock cannot block play there.
bool GameController::CheckSoloGameTimerAlive() const {
    return !sologamertimer || sologamertimer->timerIsRunning;
}

// Carries out a result that is already in iWon or iLost. With neither set it does no more than
// switch off the aiming aids. If both are set, iWon decides.
void GameController::FinishGame() {
    isplayRing = false;
    GameManager& gm = GameManager::Instance();
    if (!gm.iWon && !gm.iLost)
        return;
    // A decided match ends once: a second call (a red card and the clock in the same shot) changes nothing.
    if (matchOver)
        return;
    // Latched before the end sequence starts, so a later call from the clock or a red card returns
    // above and cannot book level or coins twice.
    matchOver = true;
    // Passing false spares the joker revoke routines and a running SoloTimesUp, which may be the
    // very routine that called this method.
    StopPlay(false);
    CardsManager* cards = CardsManager::Instance;
    if (gm.Solo) {
        if (gm.iWon) {
            // A solo win raises the level by 0.84 and a loss by 0.35, so 3.0 becomes 3.84 or 3.35.
            // The save hooks are optional and are tested before use.
            gm.MyLevel += 0.84f;
            if (MatchSaves::SaveLevel)
                MatchSaves::SaveLevel(gm.MyLevel);
            if (MatchSaves::SaveHighscore)
                MatchSaves::SaveHighscore(100);
            // Added to what an earlier win still owes; the menu's start pays it.
            GameManager::AddCoinDepts(gm.commonCoins * 2);
            // The joker revoke comes first in the closing sequence; without a card manager the win
            // sign is shown directly.
            if (cards)
                cards->SoloJokerRevoke();
            else
                SignContratulation();
            // Takes the revoked joker card off the cards-left counter, for example from 1 to 0.
            UpdateLeftCount(true);
        } else {
            gm.MyLevel += 0.35f;
            if (MatchSaves::SaveLevel)
                MatchSaves::SaveLevel(gm.MyLevel);
            // The routine's name matters: StopPlay(true) cancels the delayed sign by this same
            // string.
            startRoutine(signFailLater(), "SignFail");
        }
        return;
    }
    bool win = gm.iWon;
    // The finish scene pays, raises the level and posts the highscore, once for this match.
    gm.finishOwed = true;
    // The impact sound waits 2.5 seconds on its own routine, alongside the joker revoke started
    // below.
    startRoutine(impactLater(), "Impact");
    if (onlineCuecontrol)
        onlineCuecontrol->HideAllControls();
    // The winner's joker card is the one revoked: the left one for a local win, the right one
    // otherwise.
    if (cards)
        cards->V2JokerRevoke(win ? L_JokerCard : R_JokerCard, win);
    else
        EndGameStamp(win);
}

zb::Routine GameController::signFailLater() {
    co_await zb::seconds(3);
    SignFail();
}

zb::Routine GameController::impactLater() {
    co_await zb::seconds(2.5);
    TableSounds::Play("impact");
}

bool GameController::isDragging() const {
    ShotTurnHooks* c = ActiveCueController();
    return c && c->IsDragging();
}

void GameController::TouchToGo() {
    if (ShotTurnHooks* c = ActiveCueController())
        c->TapTurn();
}

void GameController::ActiveCueRotate() {
    if (CueCanvas)
        CueCanvas->setActive(true);
    if (ClickCanvas)
        ClickCanvas->setActive(true);
}

void GameController::DeacitveCueRotate() {
    if (CueCanvas)
        CueCanvas->setActive(false);
    if (ClickCanvas)
        ClickCanvas->setActive(false);
}

// If no picture was loaded, the cue keeps the one it already shows.
void GameController::SetMy_CueSkin() {
    if (CueSprite && MyCuesprite)
        CueSprite->setPicture(MyCuesprite);
}

void GameController::SetOpp_CueSkin() {
    if (CueSprite && OppCuesprite)
        CueSprite->setPicture(OppCuesprite);
}

// Maps a ball number to one of nine materials. Striped balls share the colour of the solid eight
// below them, so 9 gives 1, 11 gives 3 and 15 gives 7. A number outside 0 to 15 keeps the current
// material.
int GameController::CircleMaterialIndex(int ballNo, int current) {
    if (ballNo == 0)
        return 0;
    if (ballNo >= 1 && ballNo <= 7)
        return ballNo;
    if (ballNo == 8)
        return 8;
    if (ballNo >= 9 && ballNo <= 15)
        return ballNo - 8;
    return current;
}

// The chosen index is remembered even without a line, so an unknown ball number later falls back
// to the last known colour.
void GameController::SwitchTargetCircleMaterial(int ballNo, zb::LineRenderer* line) {
    circleMaterial = CircleMaterialIndex(ballNo, circleMaterial);
    if (line)
        line->setColor(CricleRendermaterial[std::size_t(circleMaterial)]);
}

void GameController::ShowExceptionMessages(const std::string& text) {
    if (ExcetpionMessageObj)
        ExcetpionMessageObj->setActive(true);
    setText(Exception_text, text);
    exceptionState = "ShowRestartMenu";
}

void GameController::HideExceptionMessages() {
    exceptionState = "HideRestartMenu";
    if (ExcetpionMessageObj)
        ExcetpionMessageObj->setActive(false);
}

// On the fourth card the count has already finished the match by the time the foul is presented.
// FinishGame leaves FaultMessage intact, so the text is still there to show.
void GameController::ShowRedCard() {
    // The counter rises before the foul is presented: a display without its animation deals the extra
    // card at once, and whether a card is due is read from the counter.
    countRedCard();
    if (redcards)
        redcards->ShowRedCard(FaultMessage);
}

// Books one red card against the shooter. The third blinks as a warning; the fourth fills the bar,
// raises the outcome flag and ends the match.
void GameController::countRedCard() {
    GameManager& gm = GameManager::Instance();
    if (gm.Solo) {
        RedCardCount += 1;
        writeCounters();
        if (RedCardCount >= kRedCardLimit) {
            RedCards::FillRed(RedCardsBar, kRedCardLimit);
            if (redcards)
                redcards->solo_blinkRedCard(kRedCardLimit, 0.5f, 10);
            // The flag has to precede the call, since FinishGame returns without deciding anything
            // when neither flag is set.
            gm.iLost = true;
            FinishGame();
        } else {
            RedCards::FillRed(RedCardsBar, RedCardCount);
            if (RedCardCount == 3 && redcards)
                redcards->solo_blinkRedCard(3, 0.5f, 5);
        }
        return;
    }
    if (!gm.OppBot)
        return;
    // Without a controller the card counts against the local player.
    bool local = !onlineCuecontrol || onlineCuecontrol->IsLocalPlayer();
    // References let one path serve both sides; a copy of the count would leave the member, and so
    // the label, unchanged.
    std::int32_t& count = local ? L_RedCardCount : R_RedCardCount;
    auto& bar = local ? L_RedCardsBar : R_RedCardsBar;
    count += 1;
    writeCounters();
    auto blink = [this, local](int n, int times) {
        if (!redcards)
            return;
        if (local)
            redcards->L_blinkRedCard(n, 0.5f, times);
        else
            redcards->R_blinkRedCard(n, 0.5f, times);
    };
    if (count >= kRedCardLimit) {
        RedCards::FillRed(bar, kRedCardLimit);
        blink(kRedCardLimit, 10);
        // The side that collects the fourth card loses, so a fourth card for the opponent is a
        // local win.
        if (local)
            gm.iLost = true;
        else
            gm.iWon = true;
        FinishGame();
    } else {
        RedCards::FillRed(bar, count);
        if (count == 3)
            blink(3, 5);
    }
}

// The first joker in a row shows "J" with " O K E R"; from the second on, the streak is shown, so
// 3 gives "3" with " S h o t".
void GameController::PlayJokerPriase() {
    if (JokerDroppedCount < 2) {
        setText(JokerPriaseText, "J");
        setText(JokerUint, " O K E R");
    } else {
        setText(JokerPriaseText, std::to_string(JokerDroppedCount));
        setText(JokerUint, " S h o t");
    }
    TableSounds::Play("jokerPraise");
    lastPraiseState = "JKCombo";
    if (zb::Object* praise = JokerPraiseanim ? JokerPraiseanim : JokerPraise) {
        praise->setActive(true);
        // Starts small on every call, so a repeated praise pops up again instead of resting at
        // full size; OutBack overshoots slightly before settling at 1.
        praise->setLocalScale({0.3f, 0.3f, 1});
        engine().tweens().scale(*praise, zb::Vec3::one(), 0.35f).setEase(zb::Ease::OutBack);
        // Drops the hide still pending from an earlier praise; otherwise a second joker within 1.6
        // seconds would vanish on the first one's schedule.
        cancelInvoke("HidePraise");
        invoke("HidePraise", 1.6f, [praise] { praise->setActive(false); });
    }
}

void GameController::SoloTimesUp() {
    startRoutine(SoloTimesUpRoutine(), "SoloTimesUp");
}

// Shows the time-out sign for five seconds before declaring the loss. FinishGame then waits three
// more before the fail sign, about eight in all. If the match was decided meanwhile, matchOver
// makes that last call do nothing.
zb::Routine GameController::SoloTimesUpRoutine() {
    TableSounds::Play("timeOut");
    if (sologamertimer)
        sologamertimer->ShowTimesUpSign();
    co_await zb::seconds(5);
    if (sologamertimer)
        sologamertimer->HideTimesUpSing();
    GameManager::Instance().iLost = true;
    FinishGame();
}

// The penalty is the joker payout with its sign turned: a payout of 50 counts the prize down by
// 50. The request is tallied even when there is no coin component to animate it.
void GameController::Sol_coinNumberSubAnime() {
    ++jokerCoinSubtractions;
    if (coins)
        coins->CountPrize(-GameManager::Instance().jokerPayoutCoins, CommonPirzeText, JokerPayoutText);
}

void GameController::Sol_coinNumberAddingnAnime() {
    ++jokerCoinAdditions;
    if (coins)
        coins->CountPrize(GameManager::Instance().jokerPayoutCoins, CommonPirzeText, JokerPayoutText);
}

// The two-player prize labels belong to the header, so nothing is counted when the header is
// absent.
void GameController::coinNumberSubAnime2V() {
    UIController2VS* header = UIController2VS::Instance;
    if (coins && header)
        coins->CountPrize(-GameManager::Instance().jokerPayoutCoins, header->CommonPirzeText,
                          header->JokerPayoutText);
}

void GameController::MyCoinWinnerUpAnime() {
    if (coins)
        coins->CountWinnerCoins(MyCoinsText, WinnerCoinsUpText, [this] {
            // A coin transfer still on its way starts the wipe itself when its coins have landed.
            if (!coins->transferring())
                ShowRematchMessage();
        });
}

// The wipe waits for the transfer's completion callback, so the scene is not covered while coins
// are still moving.
void GameController::TransferCoins() {
    if (coins)
        coins->TransferCoins(CommonPirzeText, wintransfercoineffect, [this] {
            if (finishEve)
                finishEve->ScreenWipeOut();
        });
}

void GameController::BigWinEffect() {
    if (coins)
        coins->BigWinEffect([this] {
            if (finishEve)
                finishEve->ScreenWipeOut();
        });
}

// Closing step of a solo win: records the result, then plays the applause and the drawing. Without
// a FinishEve there is no drawing, and so no coin effects or wipe follow from here.
void GameController::SignContratulation() {
    result = "WIN";
    zb::log::info("match decided: WIN");
    MatchSounds::PlayThen(&SoundController::SoundPlayHandClapping);
    // The drawing's end starts the coin transfer and the balance count-up; either may start the wipe.
    if (finishEve)
        finishEve->DrawCongratulation([this] {
            TransferCoins();
            MyCoinWinnerUpAnime();
        });
}

void GameController::SignFail() {
    result = "LOSE";
    zb::log::info("match decided: LOSE");
    if (finishEve)
        finishEve->DrawFail();
}

// Two-player counterpart of the solo signs. The result is recorded even if the scene has no stamp
// to show it.
void GameController::EndGameStamp(bool win) {
    result = win ? "WIN" : "LOSE";
    zb::log::info(std::string("match decided: ") + result);
    if (resultStamp)
        resultStamp->Show(win);
}

void GameController::ShowRematchMessage() {
    if (finishEve)
        finishEve->ScreenWipeOut();
}

// Halts the table in two strengths. After a decided match the end sequence must go on, so its
// routines survive; when leaving, they are stopped too and the balls are put to sleep.
void GameController::StopPlay(bool leaving) {
    isplayRing = false;
    if (ShotTurnHooks* c = ActiveCueController())
        c->StopShot();
    if (BallsManager* registry = BallsManager::Instance) {
        if (leaving)
            for (auto* body : registry->RIGIDBODIES)
                if (body)
                    body->sleep();
        // Cleared in both cases, even though balls that were not put to sleep may still be
        // rolling.
        registry->BALLS_IN_MOTION = false;
    }
    if (sologamertimer)
        sologamertimer->setEnabled(false);
    if (onlineCuecontrol)
        onlineCuecontrol->StopTurnClock();
    if (CardsManager* cards = CardsManager::Instance) {
        // These strings must match the names under which the card manager starts its routines, or
        // the deal would carry on after the end.
        for (const char* name : {"SoloDealing", "TwoPlayerDealing", "SoloRedCard", "TwoPlayerRedCard"})
            cards->stopRoutine(name);
        if (leaving) {
            cards->stopRoutine("SoloJokerRevoke");
            cards->stopRoutine("V2JokerRevoke");
        }
    }
    if (leaving) {
        // Marks an undecided match as over, so a result that arrives during the scene change is
        // not booked.
        matchOver = true;
        stopRoutine("SoloTimesUp");
        stopRoutine("SignFail");
        stopRoutine("Impact");
    }
}

// Keeps plain pointers without taking ownership, so the deck and the joker card must outlive their
// use by this table. ReadyShot passes both on, so this has to come first.
void GameController::TakeSoloHand(CardDeck& solo, zb::Object* jokerCard) {
    SoloDeck = &solo;
    JokerCard = jokerCard;
}

void GameController::TakeTwoPlayerHands(CardDeck& left, CardDeck& right, zb::Object* leftJoker,
                                        zb::Object* rightJoker) {
    LeftDeck = &left;
    RightDeck = &right;
    L_JokerCard = leftJoker;
    R_JokerCard = rightJoker;
}

// Null when the card has no JokerFlip; the caller has to check.
JokerFlip* GameController::JokerFlipOf(zb::Object& jokerCard) {
    return jokerCard.getComponent<JokerFlip>();
}

// Belongs after JudgeRecordedShot, so that the fault and message copied are the verdict's, and
// before ResetRules, which would leave blanks to copy.
void GameController::RecordJudgedShot(bool openingShot, bool localShooter, int firstBall) {
    lastJudged.fault = WasFault;
    lastJudged.message = FaultMessage;
    lastJudged.pickUp = PickUpMessage;
    lastJudged.validPot = ValidPot;
    lastJudged.firstBallTouched = FirstBallTouched;
    lastJudged.firstBall = firstBall;
    lastJudged.band = BallTouchedBand;
    lastJudged.jokerTouched = isJokerTouched;
    lastJudged.jokerDropped = isJokeerDropped;
    lastJudged.openingShot = openingShot;
    lastJudged.localShooter = localShooter;
    ++judgedShots;
}

// Gathers the fields into one set of facts, lets JudgeShot decide and stores the fault and message
// back, where ShowRedCard and RecordJudgedShot read them.
ShotVerdict GameController::JudgeRecordedShot(TableKind table) {
    ShotFacts facts;
    // Read before it is set to true below; the other way round, the opening shot would be judged
    // as a later one.
    facts.earlierShotJudged = BallsStriked;
    facts.validPot = ValidPot;
    facts.ballReachedCushion = !BallTouchBeforeStrike.empty();
    facts.firstBallTouched = FirstBallTouched;
    facts.cushionContacts = BallTouchedBand;
    facts.jokerTouchedFirst = isJokerTouched;
    facts.jokerPotted = isJokeerDropped;
    facts.fault = WasFault;
    facts.message = FaultMessage;
    // A potted cue ball is recognised by its pick-up text, so whoever fills PickUpMessage must use
    // this same constant.
    facts.cueBallPotted = PickUpMessage == StaticString::potedCueBall;
    facts.redCards = RedCardCount;
    ShotVerdict verdict = JudgeShot(facts, table);
    BallsStriked = true;
    WasFault = verdict.fault;
    FaultMessage = verdict.message;
    return verdict;
}
