#pragma once
// The one game record of the running game: the signed-in player's mirror, the table chosen in the lobby,
// the current match and the matchmaking hand-shake flags. It is not a scene object: it is made on first
// access and lives until the process ends, so its values cross scene changes. Every part of the game reads
// and writes the fields in place; writing a field has no side effect.
#include "platform/render/picture.h"

#include <cstdint>
#include <string>
#include <vector>

class CoinUpdates;

namespace zb {
class Component;
}

class GameManager {
public:
    // The record; the first call makes it with the defaults below.
    static GameManager& Instance();

    // Pays a prize owed from an earlier solo win: the back-end coin update adds `coinamount` tagged
    // `ready`. Once the back-end has kept the new balance the amount paid leaves the preference
    // "WinDepts" (a debt added meanwhile stays owed); a refused write leaves the debt for the next start.
    // While one payment is on its way a second call does nothing, so a menu started twice pays once.
    // `cointext` is accepted and not used.
    void PurchaseCoinDepts(std::int32_t coinamount, zb::Component* cointext = nullptr);
    // A solo win: the prize is added to what is owed already ("WinDepts"), never written over it.
    static void AddCoinDepts(std::int32_t coinamount);
    // What "WinDepts" holds (0 when nothing is owed).
    static std::int32_t CoinDepts();
    // The menus' start: pays whatever is owed through PurchaseCoinDepts.
    void SettleCoinDepts();

    // How the next table scene starts. A fresh entry (the lobby, matching, a rematch) clears the
    // one-free-restart marker "RESTARTED"; the free restart of the in-match menu keeps it. Every restart
    // and rematch starts from the entry prize of the table, not from the abandoned match's prize.
    enum class TableStart { Entry, FreeRestart, PaidRestart };
    void PrepareTableStart(TableStart how);
    // Called by the match controller when a table scene starts.
    void TableStarted();

    // The two-player result waits for the finish scene: set when the match is decided, taken (once) by the
    // finish scene, so its prize, level and highscore are written once per match.
    bool finishOwed = false;

    // The menu the current table was entered from: each menu writes its scene name when it starts, and the
    // tables, their finish screen and their exits lead back to it (the lobby until a menu has started).
    std::string menuScene = "2.Menu1";

    // The back-end's coin update used by PurchaseCoinDepts (not owned; null until the back-end is up).
    static void SetCoinUpdates(CoinUpdates* updates);
    static CoinUpdates* GetCoinUpdates();

    // Puts every field back to its default (tests; the record itself stays the same object).
    static void ResetInstance();

    bool isMatching = false;
    bool isSuper = false;
    std::int32_t payoutCoins = 1000;
    std::string MyUserName;
    std::int32_t MyCoins = 0;
    std::int32_t MyCashs = 0;
    std::int32_t MyRank = 0;
    float MyLevel = 0;
    zb::PictureHandle Myavatar;
    std::string OppUserName;
    zb::PictureHandle Oppavatar;
    bool MatchIt = false;
    bool iWon = false;
    bool iLost = false;
    bool Solo = false;
    bool OppBot = false;
    std::string PlayFabId;
    std::string MyCues = "'0'";
    bool Offline = false;
    std::int32_t qIndex = 0;
    std::int32_t qPower = 0;
    std::int32_t qAim = 0;
    std::int32_t qTime = 0;
    std::int32_t ai_qIndex = 0;
    std::int32_t ai_qPower = 0;
    std::int32_t ai_qAim = 0;
    std::int32_t ai_qTime = 0;
    std::vector<std::int32_t> CurrentPottedBalls;
    std::vector<std::int32_t> L_CurrentPottedBalls;
    std::vector<std::int32_t> R_CurrentPottedBalls;
    std::int32_t jokerPayoutCoins = 0;
    std::int32_t commonCoins = 0;
    std::int32_t entryCoins = 0;
    std::int32_t tableNumber = 0;
    std::int32_t cardBackNumber = 0;

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

private:
    GameManager() = default;
    TableStart nextStart_ = TableStart::Entry;
    bool payingDepts_ = false; // a payment of the owed prize is on its way
    std::int32_t entryPrize_ = 0;
    GameManager& operator=(GameManager&&) = default;
};
