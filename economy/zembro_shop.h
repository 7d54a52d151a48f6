#pragma once
// The shop panel with its three tabs: cues, coin packs and cash packs. It opens on the coin tab.
#include "platform/core/component.h"

namespace zb {
class CanvasGroup;
class Object;
} // namespace zb
class UICuestore;
class PackCellController;

class ZembroShop : public zb::Component {
public:
    zb::Object* cuestore = nullptr;
    zb::Object* coinstore = nullptr;
    zb::Object* cashstore = nullptr;
    zb::CanvasGroup* tab = nullptr; // the cue sub-tab bar
    UICuestore* cueStore = nullptr;
    PackCellController* coinList = nullptr;
    PackCellController* cashList = nullptr;

    void ShowCueStore();
    void ShowCoinStore();
    void ShowCashStore();

private:
    void setTabBar(bool visible);
};
