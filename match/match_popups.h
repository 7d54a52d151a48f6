#pragma once
// The in-match confirmation dialogs, shown through the pop-up manager under "solorestart", "soloexit"
// and "onlineexit". They have no behaviour of their own: the scene binds their buttons to the menus.
#include "platform/core/component.h"

class SoloRestartPopup : public zb::Component {
public:
    static constexpr const char* kId = "solorestart";
};

class SoloExitPopup : public zb::Component {
public:
    static constexpr const char* kId = "soloexit";
};

class OnlineExitPopup : public zb::Component {
public:
    static constexpr const char* kId = "onlineexit";
};
