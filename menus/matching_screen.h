#pragma once
// The matching screen's presentation: its fade-in, the versus display a second after the start, the two
// sides moving in when the match is found, and the cancel control.
#include "platform/core/component.h"
#include "platform/core/instance.h"

namespace zb {
class Animator;
class CanvasGroup;
class Object;
class UiText;
} // namespace zb

class MatchMaking;

class MatchingScreen : public zb::Component, public zb::LatestInstanceReplaces<MatchingScreen> {
public:
    zb::CanvasGroup* group = nullptr; // the matching screen's canvas group
    MatchMaking* matchMaking = nullptr;
    zb::Object* VSObj = nullptr;
    zb::Object* MyNameFrame = nullptr;
    zb::Object* OppoNameFrame = nullptr;
    zb::Object* MatchStatus = nullptr;
    zb::UiText* OppoNameText = nullptr;
    zb::Animator* MySide_Match = nullptr;
    zb::Animator* OppSide_Match = nullptr;

    void StartMatchMaking();
    void StopMatchMaking();
    void ShowVersus();
    void MatchFound();

    bool open() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    zb::Routine fadeIn();
    zb::Routine fadeOutLater();
};
