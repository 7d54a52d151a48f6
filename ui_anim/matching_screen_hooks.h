#pragma once
// What the main menu's animations need from the opponent-matching screen. The matching component of the
// menus implements it; MainMenuAnimate uses the one given to SetMatchingScreen, else the first live
// component of the scene that implements it, else none (the hooks then only animate and label).
namespace zb {
class Object;
class UiText;
} // namespace zb

// The parts of the matching screen's versus display that the hooks show, hide and label. Any may be null.
struct VersusDisplay {
    zb::Object* VSObj = nullptr; // the "versus" emblem
    zb::Object* MyNameFrame = nullptr;
    zb::Object* OppoNameFrame = nullptr;
    zb::UiText* OppoNameText = nullptr;
    zb::Object* MatchStatus = nullptr; // the status plate; its child text shows the status
    zb::Object* CoinsCenter = nullptr; // the centre pot
};

class MatchingScreenHooks {
public:
    virtual ~MatchingScreenHooks() = default;
    virtual VersusDisplay Versus() const = 0;
    // Starts a search: the reel, isMatching, the matching sound and the countdown.
    virtual void MatchWithAI() = 0;
    // Cancels a search: the countdown (clearing OppBot), then the reel and the effect sounds.
    virtual void CancelMatching() = 0;
};
