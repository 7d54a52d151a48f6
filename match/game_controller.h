#pragma once
// The per-table referee and scoreboard, one in each table scene (solo and two-player). It starts the
// match, holds the facts of the shot in progress (the shot side fills them), keeps the red-card and
// cards-left counters, decides the end of the match and starts the end sequences. The first controller of
// a scene stays in charge.
#include "game/cards_manager_hooks.h"
#include "match/shot_turn_hooks.h"
#include "match/shot_verdict.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/routine.h"
#include "platform/render/picture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zb {
class Object;
class SpriteRenderer;
class TextLabel;
class LineRenderer;
} // namespace zb

class CardDeck;
class RedCards;
class Solo_GameTimer;
class JokerFlip;
class MatchCoins;
class FinishEve;
class YouWinMessageChangeSprite;

class GameController : public zb::Component,
                       public zb::FirstInstanceStays<GameController>,
                       public CardsMatchHooks {
public:
    // ---- facts of the shot in progress (reset by ResetRules unless noted) ----
    bool BallsStriked = false;        // a shot of this match has been judged (never reset in a match)
    std::int32_t BallTouchedBand = 0; // cushion contacts after the first contact, plus pots
    bool FirstBallTouched = false;    // the cue ball has touched an object ball
    bool isJokerTouched = false;      // the cue ball's first contact was a joker ball
    bool isJokeerDropped = false;     // a joker ball was potted in this shot
    bool ValidPot = false;            // a ball was potted validly in this shot
    bool WasFault = false;            // the shot is a fault (with or without a message)
    std::string FaultMessage;         // the first foul message of the shot
    std::string PickUpMessage;        // "CUE DROP" when the cue ball was potted in this shot
    bool P1firstBallPot = false;      // the solo or left player's joker card lies face up (not per shot)
    bool P2firstBallPot = false;      // the same for the right player
    std::vector<std::string> BallTouchBeforeStrike; // tags of object balls that reached a cushion
    std::vector<std::int32_t> JokerPoted;           // joker balls potted and not yet re-spotted
    std::int32_t JokerDroppedCount = 0;             // valid joker pots in a row

    // What the last judged shot came to, kept after the next turn's ResetRules (tests, tools, the bot).
    struct JudgedShot {
        bool fault = false;
        std::string message; // the foul message (a red card when not empty)
        std::string pickUp;  // "CUE DROP" when the cue ball was potted
        bool validPot = false;
        bool firstBallTouched = false;
        int firstBall = 0; // number of the first ball the cue ball touched
        int band = 0;      // BallTouchedBand
        bool jokerTouched = false;
        bool jokerDropped = false;
        bool openingShot = false; // judged as the match's opening shot
        bool localShooter = true; // two-player: the player shot
    };
    JudgedShot lastJudged;
    int judgedShots = 0;
    // Judges the shot from the facts above for this kind of table and writes the verdict's fault, message
    // and BallsStriked back; the shot controller carries out the rest of the verdict.
    [[nodiscard]] ShotVerdict JudgeRecordedShot(TableKind table);
    // Called by the shot controllers when their judging is done, before the turn moves on.
    void RecordJudgedShot(bool openingShot, bool localShooter, int firstBall);

    // ---- counters (0 in a new table scene) ----
    std::int32_t RedCardCount = 0;
    std::int32_t L_RedCardCount = 0, R_RedCardCount = 0;
    std::int32_t CardsLeftCount = 0;
    std::int32_t L_CardsLeftCount = 0, R_CardsLeftCount = 0;
    std::int32_t CardsDroppedCount = 0;
    // Red cards that end the match.
    static constexpr int kRedCardLimit = 4;

    // A shot may be aimed (ball labels and hint rings follow it).
    bool isplayRing = false;
    // The accuracy bar is being dragged.
    bool isMircoScroll = false;

    // ---- match references ----
    // The shot controller on "CueBall": the solo table's, or the two-player table's (the other stays null).
    ShotTurnHooks* soloCuecontrol = nullptr;
    ShotTurnHooks* onlineCuecontrol = nullptr;
    CardDeck* SoloDeck = nullptr;
    CardDeck* LeftDeck = nullptr;
    CardDeck* RightDeck = nullptr;
    zb::Object* JokerCard = nullptr;
    zb::Object* L_JokerCard = nullptr;
    zb::Object* R_JokerCard = nullptr;
    RedCards* redcards = nullptr;
    zb::Object* finishevents = nullptr; // the object named "FinishEvent"
    Solo_GameTimer* sologamertimer = nullptr;
    zb::Object* wintransfercoineffect = nullptr;
    zb::Object* JokerPraiseanim = nullptr; // the praise's animated object
    std::string lastPraiseState;           // the praise state played last ("JKCombo")

    // ---- cue pictures ----
    std::string stardnard_cuesFilePath = "Cues/Standard/";
    std::string dragon_cuesFilePath = "Cues/Dragon/";
    std::string filename = "cue";
    zb::PictureHandle MyCuesprite, OppCuesprite;
    // The aiming line's nine materials (colours): 0 a cushion, 1 to 7 the solid colours, 8 the black.
    std::array<zb::Color, 9> CricleRendermaterial{};

    // ---- screen elements (set in the scene) ----
    zb::TextLabel* JokerLabelText = nullptr;
    zb::TextLabel* MyCoinsText = nullptr;
    zb::TextLabel* MyNameText = nullptr;
    zb::TextLabel* CommonPirzeText = nullptr;
    zb::SpriteRenderer* myAvatar = nullptr;
    zb::SpriteRenderer* PowerIndicator = nullptr;
    zb::SpriteRenderer* CueSprite = nullptr;        // the cue stick's picture
    std::vector<zb::SpriteRenderer*> RedCardsBar;   // 4 slots (solo)
    std::vector<zb::SpriteRenderer*> L_RedCardsBar; // 4 slots (two-player, left)
    std::vector<zb::SpriteRenderer*> R_RedCardsBar; // 4 slots (two-player, right)
    zb::TextLabel* RedCardCountText = nullptr;
    zb::TextLabel* CardsLeftCountText = nullptr;
    zb::TextLabel* DroppedCardsCount = nullptr;
    zb::TextLabel* L_RedCardCountText = nullptr;
    zb::TextLabel* R_RedCardCountText = nullptr;
    zb::TextLabel* L_CardsLeftCountText = nullptr;
    zb::TextLabel* R_CardsLeftCountText = nullptr;
    zb::Object* ExcetpionMessageObj = nullptr;
    zb::TextLabel* Exception_text = nullptr;
    zb::Object* CueCanvas = nullptr;
    zb::Object* ClickCanvas = nullptr;
    zb::Object* JokerPraise = nullptr;
    zb::TextLabel* JokerPriaseText = nullptr;
    zb::TextLabel* JokerUint = nullptr;
    zb::TextLabel* JokerPayoutText = nullptr;
    zb::TextLabel* WinnerCoinsUpText = nullptr;
    zb::Object* WinCoinTransfer = nullptr;
    zb::Object* SoloTimer = nullptr;
    zb::Object* ScreenWipe = nullptr; // the end sequence's screen-wipe picture

    // ---- match start and reset ----
    void ResetGame();
    void ResetRules();
    void ReadyShot() override;

    // ---- counters ----
    void UpdateLeftCount(bool isjokerrevoke) override;
    void L_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) override;
    void R_UpdateLeftCount(bool isjokerrevoke, bool dropBalls) override;
    void UpdateDroppedCount() override;
    int LeftCardsLeftCount() const override { return L_CardsLeftCount; }
    int RightCardsLeftCount() const override { return R_CardsLeftCount; }

    // ---- outcome ----
    bool CheckCardsEmptynessAndRedCards();
    void FinishGame();
    [[nodiscard]] bool CheckSoloGameTimerAlive() const;

    // ---- for the shot side ----
    [[nodiscard]] bool isDragging() const;
    void TouchToGo();
    void ActiveCueRotate();
    void DeacitveCueRotate();
    [[nodiscard]] ShotTurnHooks* GetOnlineCuecontroller() const { return onlineCuecontrol; }
    [[nodiscard]] ShotTurnHooks* ActiveCueController() const;
    void SetMy_CueSkin();
    void SetOpp_CueSkin();
    // The aiming circle takes the colour of the aimed ball (0 for a cushion).
    void SwitchTargetCircleMaterial(int ballNo, zb::LineRenderer* line);
    [[nodiscard]] static int CircleMaterialIndex(int ballNo, int current);
    void ShowExceptionMessages(const std::string& text);
    void HideExceptionMessages();
    // Cue picture path for a cue number: the dragon folder above 20.
    [[nodiscard]] std::string CuePicturePath(int index, bool standardOnly = false) const;

    // ---- offered to the match flow ----
    void ShowRedCard();
    void PlayJokerPriase();
    void SoloTimesUp();
    zb::Routine SoloTimesUpRoutine();
    // Coins (match_coins.h): the joker bonus and penalty count on the running prize (solo, and the
    // two-player header's count-down), the winner's balance count-up and the coin transfer of a solo win.
    void Sol_coinNumberSubAnime();
    void Sol_coinNumberAddingnAnime();
    void coinNumberSubAnime2V();
    void MyCoinWinnerUpAnime();
    void TransferCoins();
    void BigWinEffect();
    // End of match: the signs of a decided match (finish_eve.h, you_win_message_change_sprite.h).
    void SignContratulation() override;
    void SignFail();
    void EndGameStamp(bool win) override;
    void ShowRematchMessage();
    // Stops what still plays on the table (the shot, the clocks, the deal and red-card routines, the
    // controls) once the match is decided or left; `leaving` also stops the end sequence's own routines.
    void StopPlay(bool leaving);
    // "WIN", "LOSE" or empty while the match runs (tests and tools).
    std::string result;
    // The match is decided (FinishGame ran) or being left: the in-match menus stay closed.
    bool matchOver = false;
    // Joker coin effects asked for so far (tests), the aiming circle's material, the message object's state.
    int jokerCoinSubtractions = 0, jokerCoinAdditions = 0;
    int circleMaterial = 0;
    std::string exceptionState;
    MatchCoins* coins = nullptr;
    FinishEve* finishEve = nullptr;                   // on "FinishEvent"
    YouWinMessageChangeSprite* resultStamp = nullptr; // the two-player result stamp

    // ---- card hand-over (the card component) ----
    void TakeSoloHand(CardDeck& solo, zb::Object* jokerCard) override;
    void TakeTwoPlayerHands(CardDeck& left, CardDeck& right, zb::Object* leftJoker,
                            zb::Object* rightJoker) override;
    JokerFlip* JokerFlipOf(zb::Object& jokerCard) override;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void SoloStart();
    void TwoPlayerStart();
    void writeCounters();
    // ShowRedCard's counting: the shooter's counter, its bar, the blinking, and the end at the fourth.
    void countRedCard();
    void setText(zb::TextLabel* label, const std::string& text);
    zb::Routine signFailLater();
    zb::Routine impactLater();
};
