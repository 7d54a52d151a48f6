#pragma once
// What the account scene's screens share: listening to FabManager's sign-in notifications while the
// screen is enabled, reacting only to the attempt the screen itself started, and going on to the lobby
// a second after a completed sign-in.
#include "platform/core/component.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kLobbyScene = "2.Menu1";

class SignInScreen : public zb::Component {
public:
    // Is an attempt of this screen waiting for its answer?
    bool waiting() const { return attempting_; }

protected:
    void onEnable() override;
    void onDisable() override;

    // Call when the screen sends an attempt; its answer then reaches succeeded() or failed().
    void beginAttempt() { attempting_ = true; }
    virtual void succeeded() = 0;
    virtual void failed(const std::string& message) = 0;
    // Listens to account creation failures as well.
    bool listensToCreation = false;

    // Loads the lobby a second from now (even when the screen's own object is hidden by then).
    void goToLobby();

private:
    std::vector<zb::Connection> connections_;
    bool attempting_ = false;
};
