#pragma once
// The red-card display on the scene object named "Foul": presents a foul with its picture and message,
// blinks the red-card bars, and deals the extra card of a foul. The presentation is the animator state
// "RedCard"; the AfterRedCard behaviour on that state deals the card when the state is left.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/render/picture.h"

#include <array>
#include <string>
#include <vector>

namespace zb {
class Animator;
class Object;
class SpriteRenderer;
class TextLabel;
} // namespace zb

class RedCards : public zb::Component {
public:
    std::array<zb::PictureHandle, 4> RedCardsImg{}; // foul pictures (see FoulPictureIndex)
    zb::Animator* RedCard = nullptr;                // plays "RedCard" (the presented card)
    zb::SpriteRenderer* FoulImage = nullptr;
    zb::TextLabel* FoulInfo = nullptr;
    // Slot colours.
    static constexpr zb::Color kRed{1, 0, 0, 1};
    static constexpr zb::Color kBlack{0, 0, 0, 1};

    // The picture for a message: 0 "NO CONTACT"/"Invalid Strike", 1 "JOKER FAIL"/"NO JOKER", 2 "CUE DROP",
    // 3 "WRONG NUMBER"; -1 for any other (the picture shown before stays).
    [[nodiscard]] static int FoulPictureIndex(const std::string& message);

    void ShowRedCard(const std::string& message);
    void solo_blinkRedCard(int n, float buffer, int times);
    void L_blinkRedCard(int n, float buffer, int times);
    void R_blinkRedCard(int n, float buffer, int times);
    // Turns slots 1 to n of a bar red.
    static void FillRed(const std::vector<zb::SpriteRenderer*>& bar, int n);
    void SheffulACard();

    // The "RedCard" state is playing.
    [[nodiscard]] bool presenting() const;
    // What the display last did (tests and tools).
    int shownPicture = -1;
    int presentations = 0;
    int blinkCycles = 0; // red-black cycles of the last blink
    int cardsDealt = 0;

private:
    zb::Routine Blink(int times, float buffer, std::vector<zb::SpriteRenderer*> slots);
    void blink(const char* name, const std::vector<zb::SpriteRenderer*>& bar, int n, float buffer, int times);
};
