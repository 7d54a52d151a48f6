#pragma once
// The matching screen's search: a reel of avatars runs while the countdown lasts, then the drawn
// opponent's picture and name stay, both stakes fly into the pot and the entry fee is charged; the
// menu that started the search loads the two-player table when the back-end keeps the fee.
//
// The reel moves `Speed` layout units per 1/60 s, scaled by the frame time, so it runs at the same pace
// at any frame rate.
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/render/picture.h"
#include "ui_anim/matching_screen_hooks.h"

#include <cstdint>
#include <vector>

namespace zb {
class Object;
class Image;
class UiText;
} // namespace zb

class MainMenuAnimate;

class MatchMaking : public zb::Component,
                    public zb::LatestInstanceReplaces<MatchMaking>,
                    public MatchingScreenHooks {
public:
    zb::Object* AvatarTemplate = nullptr; // one reel cell: an image with a layout rectangle
    zb::Object* AvatarParent = nullptr;
    std::vector<zb::PictureHandle> Avatars;
    std::vector<zb::Object*> AvatarObjects;
    zb::Object* LastAvatar = nullptr;
    zb::Object* OppAvatar = nullptr;
    float Speed = 12;
    float Speed1 = 0;
    float matchingwaittime = 5;
    float wrapBelow = -200;            // a cell below this height wraps to the top of the reel
    MainMenuAnimate* MenuUI = nullptr; // the matching screen's motion (fade, versus, move-in)

    zb::Object* MyNameFrame = nullptr;
    zb::UiText* MyNameText = nullptr;
    zb::Image* MyAvatarSprite = nullptr;
    zb::Object* OppoNameFrame = nullptr;
    zb::UiText* OppoNameText = nullptr;
    zb::Object* VSObj = nullptr;
    zb::Object* MatchStatus = nullptr;
    zb::Object* BackButton = nullptr;
    zb::Object* MyCoinsBox = nullptr;
    zb::Image* MyCoinsImage = nullptr;
    zb::UiText* MyCoinsText = nullptr;
    zb::Object* OppCoinsBox = nullptr;
    zb::Image* OppCoinsImage = nullptr;
    zb::UiText* OppCoinsText = nullptr;
    zb::Object* CoinsCenter = nullptr;
    zb::UiText* CoinsCenterText = nullptr;

    void MatchWithAI() override;
    VersusDisplay Versus() const override;
    void CancelMatching() override;
    void SetUpMatchMaking();
    void StopMatching();
    void CoinsAmount_Unit();
    zb::Routine CoinNanimate(std::int32_t count);
    void StartGame();

    // The screen is up: searching, or found and charging the fee.
    bool open() const { return open_; }
    // The opponent was found (the start is under way: no cancelling any more).
    bool found() const { return found_; }
    // The menu takes the screen down after a refused fee.
    void Close();
    bool feeSent() const { return feeSent_; }

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    void moveReel(float frames);
    void matchFound();
    float cellPitch(const zb::Object& cell) const;
    bool found_ = false;
    bool feeSent_ = false;
    bool open_ = false;
};
