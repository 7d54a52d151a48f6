/*
 * Runs the wait of a search and draws the computer opponent near its end. StartMatching() resets
 * the state and starts one countdown routine, which draws the opponent and finally sets MatchIt in
 * GameManager. The name stays in BotName, while avatar and cue go into GameManager. StopMatching()
 * ends the routine and clears OppBot.
 */
#include "menus/ai_process.h"

#include "game/game_manager.h"
#include "online/user_data_text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/render/resources.h"
#include "platform/ui/ui_text.h"

namespace {
constexpr const char* kCountdown = "WaitForMatching";

struct BotCue {
    std::int32_t power, aim;
};
// Cue 1..9; mirrors the standard cue catalogue except cue 4's aim.
constexpr BotCue kBotCues[] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {1, 1}, {3, 2}, {2, 2}, {4, 3}, {4, 4}};

void setStatus(zb::Object* plate, const std::string& text) {
    if (!plate)
        return;
    if (auto* label = plate->getComponentInChildren<zb::UiText>(true))
        label->setText(text);
}
} // namespace

AiProcess::AiProcess()
    : aiFirstname{"Lucas", "Mia",  "Omar",  "Sofia", "Kenji", "Ava",   "Mateo", "Leila", "Ivan",  "Chloe",
                  "Rahul", "Nora", "Diego", "Yuki",  "Samir", "Elena", "Tariq", "Grace", "Marco", "Zara"} {}

void AiProcess::awake() {
    claimInstance();
}

void AiProcess::onDestroy() {
    releaseInstance();
}

std::int32_t AiProcess::cuePower(std::int32_t index) {
    // Cue numbers start at 1 and the array at 0: cue 8 reads entry 7, with power 4 and aim 3.
    return index >= 1 && index <= 9 ? kBotCues[index - 1].power : 0;
}

std::int32_t AiProcess::cueAim(std::int32_t index) {
    return index >= 1 && index <= 9 ? kBotCues[index - 1].aim : 0;
}

bool AiProcess::counting() const {
    // countdown_ keeps its id after the routine has ended by itself, so the id alone does not
    // prove that a search is running.
    return countdown_ != 0 && isRoutineRunning(countdown_);
}

void AiProcess::StartMatching(std::array<zb::Object*, 2> controls, float matchtime) {
    stopRoutine(kCountdown); // a new search never leaves the old countdown running beside it
    controls_ = controls;
    drawn_ = false;
    GameManager::Instance().OppBot = true;
    intervaltime = matchtime;
    countdown_ = startRoutine(WaitForMatching(), kCountdown);
}

void AiProcess::StopMatching() {
    GameManager::Instance().OppBot = false;
    intervaltime = -1;
    stopRoutine(kCountdown);
    countdown_ = 0;
}

zb::Routine AiProcess::WaitForMatching() {
    for (;;) {
        // With a wait of 3 and prematchSec 1, the time falls to 2, then to 1, where the opponent
        // is drawn and an extra second is waited, then to 0. MatchIt is set on the pass after
        // that, about 4 s from the start.
        if (!(intervaltime > 0)) {
            if (!drawn_)
                drawOpponent(); // a wait shorter than one step: still never found without an opponent
            GameManager::Instance().MatchIt = true;
            co_return;
        }
        intervaltime -= 1;
        // The second test matters when prematchSec is negative: the opponent is then drawn once
        // the time reaches 0.
        if (!drawn_ && (intervaltime <= prematchSec || intervaltime <= 0)) {
            drawOpponent();
            co_await zb::seconds(1);
        }
        co_await zb::seconds(1);
    }
}

void AiProcess::drawOpponent() {
    drawn_ = true;
    zb::log::info(zb::userdata::floatText(prematchSec) + " seconds left!");
    // The back control disappears as soon as there is an opponent, while the countdown still has a
    // little time to run.
    if (controls_[0])
        controls_[0]->setActive(false);
    setStatus(controls_[1], "match");
    BotName = GenerateAINames();
    SetCue();
}

std::string AiProcess::GenerateAINames() {
    // One number picks both name and avatar, so a name comes with the same picture number each
    // time. The upper end must be exclusive, because size() itself is not a valid index.
    std::int32_t k = zb::random::range(0, std::int32_t(aiFirstname.size()));
    GameManager::Instance().Oppavatar = GetAvatarByIndex(k);
    return aiFirstname[std::size_t(k)];
}

zb::PictureHandle AiProcess::GetAvatarByIndex(std::int32_t index) {
    return zb::Resources::load("Avatars/avatar" + zb::userdata::intText(index));
}

void AiProcess::SetCue() {
    auto& g = GameManager::Instance();
    // Draws cue 1 to 9, the upper end being exclusive as for the names. Power and aim are looked
    // up from the same number, so the three values must be set together.
    g.ai_qIndex = zb::random::range(1, 10);
    g.ai_qPower = cuePower(g.ai_qIndex);
    g.ai_qAim = cueAim(g.ai_qIndex);
}
