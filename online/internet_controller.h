#pragma once
// Whether the game is online, in two depths: the quick test asks the system for any network (a back-end
// on this machine's loopback counts, so the embedded services play offline), the full test fetches a
// known page (the setting "internet.check_url") and is online when that request ends without an error.
//
// A scene component: the first instance is the process-wide Instance; a later one removes itself (the
// component only).
#include "platform/core/component.h"

#include <functional>
#include <optional>
#include <string>

class InternetController : public zb::Component {
public:
    static inline InternetController* Instance = nullptr;

    [[nodiscard]] bool CheckInternetAboveLayer() const;
    // A stepped routine for the caller to run: the full test, then `action` with the result.
    [[nodiscard]] static zb::Routine CheckInternetDeepLayer(std::function<void(bool)> action);

    // The same as the quick test, without an instance.
    [[nodiscard]] static bool quickTest();
    // Tests stand in for a machine with or without a network.
    static inline std::optional<bool> reachableForTests;

protected:
    void awake() override;
    void onDestroy() override;
};
