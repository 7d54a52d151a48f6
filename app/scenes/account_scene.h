#pragma once
// The sign-in screens: the account scene (BeKing with the user-name sign-in, account creation and device
// sign-in screens), which leads to the lobby, and the e-mail boxes (SignManager's log-in, register and
// reset boxes) of the e-mail start-up, which lead to the main menu.
namespace zb {
class Engine;
}
class SignManager;

namespace zb::app {

// The whole account scene: its back-end components, BeKing and the screens.
void buildAccountScene(Engine& engine);
// The e-mail sign-in boxes on a canvas of their own over the start-up screen, hidden until the start-up
// check calls SignManager::InitSession.
SignManager& buildEmailSignIn(Engine& engine);

} // namespace zb::app
