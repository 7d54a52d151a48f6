/*
 * Drives an opponent search from the spinning reel to the entry fee. MatchWithAI builds the reel,
 * raises isMatching in the GameManager and starts the AiProcess countdown; update then moves the
 * reel each frame until MatchIt is set in the GameManager. matchFound turns the reel into the
 * opponent's picture and starts CoinNanimate, which charges the fee once its animation is over.
 * That routine runs under the name kStakes, so stopping it by that name before it reaches the
 * charge leaves the fee unpaid.
 */
#include "menus/match_making.h"

#include "audio/sound_controller.h"
#include "game/game_manager.h"
#include "menus/ai_process.h"
#include "menus/stake_text.h"
#include "online/fab_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/main_menu_animate.h"

namespace {
constexpr const char* kStakes = "CoinNanimate";

void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}

void setAlpha(zb::UiGraphic* g, float a) {
    if (g)
        g->setColor(g->color().withAlpha(a));
}

SoundController* sound() {
    return SoundController::Instance;
}
} // namespace

void MatchMaking::awake() {
    claimInstance();
}

void MatchMaking::onDestroy() {
    releaseInstance();
}

float MatchMaking::cellPitch(const zb::Object& cell) const {
    // The vertical distance between two cells is taken from the cell's width and horizontal scale:
    // width 100 at scale 1 gives 100. SetUpMatchMaking and moveReel must both use it, or gaps
    // appear when cells wrap.
    auto& rect = zb::RectTransform::of(const_cast<zb::Object&>(cell));
    return rect.size().x * cell.localScale().x;
}

VersusDisplay MatchMaking::Versus() const {
    return {VSObj, MyNameFrame, OppoNameFrame, OppoNameText, MatchStatus, CoinsCenter};
}

void MatchMaking::CancelMatching() {
    if (AiProcess::Instance)
        AiProcess::Instance->StopMatching();
    StopMatching();
    open_ = false;
}

void MatchMaking::Close() {
    if (MenuUI)
        MenuUI->StopMatchMaking();
    else
        CancelMatching();
    open_ = false;
}

void MatchMaking::MatchWithAI() {
    open_ = true;
    SetUpMatchMaking();
    GameManager::Instance().isMatching = true;
    if (sound())
        sound()->SoundPlayMatchMaking(0);
    if (AiProcess::Instance)
        AiProcess::Instance->StartMatching({BackButton, MatchStatus}, matchingwaittime);
}

void MatchMaking::SetUpMatchMaking() {
    show(MyCoinsBox, false);
    show(OppCoinsBox, false);
    show(CoinsCenter, false);
    Speed1 = Speed;
    found_ = false;
    feeSent_ = false;
    // A stakes routine of an earlier search must end before the rebuild; left running, it would go
    // on to charge that search's fee.
    stopRoutine(kStakes);
    // The cells of an earlier search go: one set of cells per search.
    for (auto* cell : AvatarObjects)
        if (cell)
            engine().destroy(*cell);
    AvatarObjects.clear();
    LastAvatar = nullptr;
    OppAvatar = nullptr;

    // Pictures are drawn from a copy and not put back, so each entry of Avatars fills one cell.
    // The cell count is taken before the loop because the copy shrinks with every draw.
    std::vector<zb::PictureHandle> drawPool = Avatars;
    auto& g = GameManager::Instance();
    if (MyNameText)
        MyNameText->setText(g.MyUserName);
    if (MyAvatarSprite)
        MyAvatarSprite->setPicture(g.Myavatar);
    if (!AvatarTemplate || !AvatarParent)
        return;
    std::size_t n = drawPool.size();
    for (std::size_t i = 0; i < n; ++i) {
        zb::Object& cell = engine().instantiate(*AvatarTemplate, AvatarParent);
        cell.setActive(true);
        int k = zb::random::range(0, int(drawPool.size()));
        if (auto* img = cell.getComponent<zb::Image>())
            img->setPicture(drawPool[std::size_t(k)]);
        drawPool.erase(drawPool.begin() + k);
        // The scale is set before cellPitch reads it. With a width of 100 the cells stand at 0,
        // 100, 200 and so on, so the last one created is the highest.
        cell.setLocalScale({1, 1, 1});
        zb::RectTransform::of(cell).setAnchoredPosition({0, cellPitch(cell) * float(i)});
        AvatarObjects.push_back(&cell);
    }
    if (!AvatarObjects.empty())
        LastAvatar = AvatarObjects.back();
}

void MatchMaking::update() {
    auto& g = GameManager::Instance();
    if (!g.isMatching)
        return;
    // At 60 frames per second the factor is 1 and the reel drops by Speed, 12 units by default; at
    // 30 it is 2 and the drop is 24.
    moveReel(engine().time().deltaTime * 60.0f);
    if (g.MatchIt)
        matchFound();
}

void MatchMaking::moveReel(float frames) {
    float step = Speed * frames;
    for (std::size_t i = 0; i < AvatarObjects.size(); ++i) {
        zb::Object* cell = AvatarObjects[i];
        auto& rect = zb::RectTransform::of(*cell);
        zb::Vec2 p = rect.anchoredPosition();
        float y = p.y - step;
        if (y < wrapBelow && LastAvatar) {
            // The cell above the first one has not moved yet this frame.
            y = zb::RectTransform::of(*LastAvatar).anchoredPosition().y + cellPitch(*cell);
            // With pitch 100, step 12 and cells at -195, -95 and 5, the first falls to -207 and
            // wraps to 5 + 100 - 12 = 93; the last then moves to -7, which keeps the gap at 100.
            // For later cells the highest one has already moved, so nothing is subtracted.
            if (i == 0)
                y -= step;
            LastAvatar = cell;
        }
        rect.setAnchoredPosition({p.x, y});
    }
}

void MatchMaking::matchFound() {
    auto& g = GameManager::Instance();
    // Both flags are cleared first: update returns while isMatching is false, so the reel stands
    // still and this runs once per match.
    g.MatchIt = false;
    g.isMatching = false;
    found_ = true;
    if (MenuUI)
        MenuUI->MatchFound();
    show(MyCoinsBox, true);
    show(OppCoinsBox, true);
    show(CoinsCenter, true);
    if (sound())
        sound()->StopAllClip(false);
    show(BackButton, false);
    if (Speed1 > 3 && sound())
        sound()->SoundPlayMatchFound(0);
    // The highest cell is reused to show the opponent: the others are hidden and it moves to the
    // origin. It is null when no cells were built.
    OppAvatar = LastAvatar;
    for (auto* cell : AvatarObjects)
        cell->setActive(false);
    if (OppAvatar) {
        if (auto* img = OppAvatar->getComponent<zb::Image>())
            img->setPicture(g.Oppavatar);
        OppAvatar->setActive(true);
        zb::RectTransform::of(*OppAvatar).setAnchoredPosition({0, 0});
    }
    std::string name = g.OppBot && AiProcess::Instance ? AiProcess::Instance->BotName : "Player2";
    if (OppoNameText)
        OppoNameText->setText(name);
    g.OppUserName = name;
    // Restores the opacity that an earlier CoinNanimate faded out, so it comes before the routine
    // starts.
    CoinsAmount_Unit();
    startRoutine(CoinNanimate(g.payoutCoins), kStakes);
}

void MatchMaking::CoinsAmount_Unit() {
    for (zb::UiGraphic* g :
         {static_cast<zb::UiGraphic*>(MyCoinsText), static_cast<zb::UiGraphic*>(OppCoinsText),
          static_cast<zb::UiGraphic*>(MyCoinsImage), static_cast<zb::UiGraphic*>(OppCoinsImage)})
        setAlpha(g, 1);
    std::string stake = stake_text::stakeText(GameManager::Instance().payoutCoins);
    if (MyCoinsText)
        MyCoinsText->setText(stake);
    if (OppCoinsText)
        OppCoinsText->setText(stake);
    if (CoinsCenterText)
        CoinsCenterText->setText("0");
}

zb::Routine MatchMaking::CoinNanimate(std::int32_t count) {
    zb::Image* lc = MyCoinsBox ? MyCoinsBox->getComponent<zb::Image>() : nullptr;
    if (sound())
        sound()->SoundPlayCoinsCollecting(1);
    std::int32_t current = count;
    // Each pass takes a fiftieth from both sides and adds it twice to the centre. For 1000 that is
    // 20 per side and 40 to the centre, so 50 passes end with 0 at the sides and 2000 in the pot.
    const std::int32_t minus = count / 50;
    std::int32_t centre = 0;
    float alpha = 1;
    co_await zb::seconds(2);
    for (int i = 0; i < 50; ++i) {
        alpha -= 0.02f;
        for (zb::UiGraphic* g :
             {static_cast<zb::UiGraphic*>(MyCoinsText), static_cast<zb::UiGraphic*>(OppCoinsText),
              static_cast<zb::UiGraphic*>(MyCoinsImage), static_cast<zb::UiGraphic*>(OppCoinsImage)})
            setAlpha(g, alpha);
        current -= minus;
        centre += 2 * minus;
        auto texts = stake_text::passTexts(count, current, centre);
        if (MyCoinsText)
            MyCoinsText->setText(texts.sides);
        if (OppCoinsText)
            OppCoinsText->setText(texts.sides);
        if (CoinsCenterText)
            CoinsCenterText->setText(texts.pot);
        // The pause is skipped once the sides have reached zero, so the closing text follows at
        // once.
        if (current > 0)
            co_await zb::seconds(0.04);
    }
    std::string last = stake_text::potFinalText(centre);
    if (!last.empty() && CoinsCenterText)
        CoinsCenterText->setText(last);
    zb::Image* opp = OppCoinsBox ? OppCoinsBox->getComponent<zb::Image>() : nullptr;
    float fade = 1;
    for (int i = 0; i < 20; ++i) {
        fade -= 0.05f;
        if (lc)
            lc->setColor(zb::Color(1, 1, 1, fade));
        setAlpha(opp, fade);
        co_await zb::seconds(0.01);
    }
    // The flag is set before the call, so it already reads true for code that runs during the
    // charge. The amount is entryCoins, negated to take it away, and not the payoutCoins shown in
    // the animation.
    feeSent_ = true;
    std::int32_t fee = GameManager::Instance().entryCoins;
    if (FabManager::Instance)
        FabManager::Instance->UpdateCoins(-fee, gamstate::start_online);
    else
        FabManager::processCoinUpdates().UpdateCoins(-fee, gamstate::start_online);
}

void MatchMaking::StartGame() {
    // Only a bot opponent leads to a scene here; otherwise the call does nothing.
    if (GameManager::Instance().OppBot)
        engine().loadScene("4.Online");
}

void MatchMaking::StopMatching() {
    Speed1 = 0;
    LastAvatar = nullptr;
    stopRoutine(kStakes);
    if (sound())
        sound()->StopAllClip(false);
}
