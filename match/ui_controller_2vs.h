#pragma once
// The two-player table's header: both players' names and avatars, their red-card bars and counts, the
// cards left in each hand, the joker bonus on each side and the running prize. The match controller's
// counters and the prize count-down write into its texts. One per scene: a later one removes itself.
#include "platform/core/component.h"
#include "platform/core/instance.h"

#include <vector>

namespace zb {
class TextLabel;
class SpriteRenderer;
} // namespace zb

class UIController2VS : public zb::Component, public zb::FirstInstanceStays<UIController2VS> {
public:
    std::vector<zb::SpriteRenderer*> L_RedCardsBar, R_RedCardsBar; // 4 slots each
    zb::TextLabel* MyNameText = nullptr;
    zb::TextLabel* OppNameText = nullptr;
    zb::TextLabel* JokerPriaseText = nullptr;
    zb::TextLabel* JokerPayoutText = nullptr;
    zb::TextLabel* L_JokerUint = nullptr;
    zb::TextLabel* R_JokerUint = nullptr;
    zb::TextLabel* L_RedcardText = nullptr;
    zb::TextLabel* R_RedcardText = nullptr;
    zb::TextLabel* L_CardsLeftText = nullptr;
    zb::TextLabel* R_CardsLeftText = nullptr;
    zb::TextLabel* CommonPirzeText = nullptr;
    zb::SpriteRenderer* myAvatar = nullptr;
    zb::SpriteRenderer* oppAvatar = nullptr;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};
