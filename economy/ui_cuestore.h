#pragma once
// The cue store: the Own, Standard and Dragon sub-tabs, each with its cue list. The lists are rebuilt from
// the back-end's state whenever it reports changed cues, and also when it refuses a purchase or a switch
// (so a cell never keeps showing "Use" for a cue the back-end did not keep).
#include "platform/core/component.h"
#include "platform/render/picture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zb {
class Button;
class Object;
} // namespace zb
class CueCellControls;

class UICuestore : public zb::Component {
public:
    zb::Button* TitleButtonOwn = nullptr;
    zb::Button* TitleButtonStandard = nullptr;
    zb::Button* TitleButtonDragon = nullptr;
    zb::Object* OwnPanel = nullptr;
    zb::Object* StandardPanel = nullptr;
    zb::Object* DragonPanel = nullptr;
    CueCellControls* OwnList = nullptr;
    CueCellControls* StandardList = nullptr;
    CueCellControls* DragonList = nullptr;
    zb::PictureHandle EnableImage, DisableImage;
    zb::Color EnableColor = zb::Color::white(), DisableColor = zb::Color(0.55f, 0.6f, 0.7f);
    std::int32_t StandardLimit_index = 10;
    std::int32_t DragonLimit_index = 26;

    void ShowOwnedCuesStore();
    void ShowStandardCuesStore();
    void ShowDragonCuesStore();
    void HideAllCueStore();
    void ReloadCuesStore();

    // Raised with the back-end's message when it refused a purchase or a switch.
    std::function<void(const std::string&)> onRefused;

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void choose(zb::Button* chosen, zb::Object* panel);
    void listen();
    void stopListening();
    std::vector<zb::Connection> connections_;
};
