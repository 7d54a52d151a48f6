#pragma once
// Leads on to another scene after a short wait (the rematch's versus screen into the table).
#include "platform/core/component.h"

#include <string>

class SceneLeadIn : public zb::Component {
public:
    std::string nextScene = "4.Online";
    float seconds = 2.5f;

protected:
    void start() override;
};
