#pragma once
// One cue cell of a cue list: picture, name, price with its currency icon, the buy / use button and the
// three rows of stat lamps.
#include "economy/cue_data.h"
#include "platform/ui/list_view.h"

#include <functional>
#include <string>
#include <vector>

namespace zb {
class Button;
class Image;
class UiText;
} // namespace zb

class CueCellView : public zb::ListCellView {
public:
    // Scene references (set on the cell template).
    zb::UiText* cueBuyText = nullptr;
    zb::UiText* cueName = nullptr;
    zb::UiText* priceText = nullptr;
    zb::Image* cueImage = nullptr;
    zb::Image* priceImage = nullptr;
    zb::Button* CueBuyButton = nullptr;
    zb::PictureHandle coinSprite, cashSprite;
    std::vector<zb::Image*> ForceIndicators, AimIndicators, TimeIndicators;

    // Given by the list; without one the button does nothing.
    std::function<void(CueCellView&)> cueBUYclicked;
    bool mine = false;
    CueData _data;

    static constexpr zb::Color kOwnedButton{1, 0, 0, 1};
    static constexpr zb::Color kBuyButton{0, 0, 1, 1};
    static constexpr zb::Color kLampOff{0.5f, 0.5f, 0.5f, 1};
    static constexpr zb::Color kLampOn{0, 1, 0, 1};

    void SetData(const CueData& data);
    void LightStatus();
    void CueBuyButton_OnClick();

    std::string buttonText() const;
    void onCloned(const zb::CloneMap& map) override;

protected:
    void awake() override;

private:
    void setButton(zb::Color color, const std::string& text);
    bool listening_ = false;
};
