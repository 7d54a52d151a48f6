#pragma once
// The two-player finish scene ("5.Finish"): the winner's banner, both avatars and names, the prize, and
// the way on (the menu the table was entered from, or a rematch). When it starts after a decided match
// it pays a win's prize (tagged `end`), raises the level and posts the highscore, once per match: a
// reload of the scene only shows the result again. A prize the back-end refuses is kept owed and paid at the
// next menu start.
//
// With `isGameScene` set it only shows the two names (the rematch's versus screen).
#include "match/alive_token.h"
#include "platform/core/component.h"

#include <cstdint>
#include <string>

namespace zb {
class Object;
class Image;
class UiText;
} // namespace zb

class FinishEveV2 : public zb::Component {
public:
    bool isGameScene = false;
    zb::Object* myWinnerObject = nullptr;
    zb::Object* opponentWinnerObject = nullptr;
    zb::Image* myImage = nullptr;
    zb::Image* oppoImage = nullptr;
    zb::UiText* myName = nullptr;
    zb::UiText* oppoText = nullptr;
    zb::Object* rematchButton = nullptr;
    bool rematchRequest = false, sentRematch = false;
    zb::UiText* prizeText = nullptr;
    zb::UiText* messageText = nullptr; // "Not Enough Coins." and other messages
    zb::UiText* resultText = nullptr;  // "YOU WIN" or "YOU LOSE" (optional)
    std::int32_t highscore = 0;
    std::string gameScene = "GameScene";

    void loadMenuScene();
    void startGameScene();
    // Charges the entry fee through the back-end, then leads to the rematch once it is kept.
    void Rematch();

    // "2k", "2.5k", "999", "1M".
    [[nodiscard]] static std::string PrizeText(std::int32_t x);
    // This start paid and saved the match (false for a reload).
    bool settledMatch() const { return settled_; }
    bool charging() const { return charging_; }
    std::string lastMessage;

protected:
    void start() override;

private:
    void settle(bool won);
    void message(const std::string& text);
    bool settled_ = false;
    bool charging_ = false;
    bool leaving_ = false;
    AliveToken alive_;
};
