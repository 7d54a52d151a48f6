#pragma once
// The parts the start-up screens share: the waiting indicator with its status line, and a dialog with a
// message and its buttons.
#include "app/scenes/screen_kit.h"

#include <functional>
#include <string>

namespace zb {
class Engine;
class Object;
class ModalWindow;
class UiText;
} // namespace zb

namespace zb::app {

struct WaitingIndicator {
    Object* root = nullptr; // shown while the start-up works
    UiText* status = nullptr;
};

WaitingIndicator waitingIndicator(Screen& screen);

// A start-up scene's base: the screen titled "ZEMBRO" with its waiting indicator, and the object "Backend"
// with the connectivity check, FabManager and PlayFabManager.
struct StartScreen {
    Screen screen;
    WaitingIndicator waiting;
};
StartScreen startScreen(Engine& engine);
// A dialog under the screen's pop-ups with the given button captions (an empty caption hides it).
ModalWindow& startDialog(Screen& screen, const std::string& id, const std::string& title,
                         const std::string& confirm, const std::string& cancel);
// Escape on a start-up screen: `before` first (true when it took the key), then the pop-up shown last
// closes, else "Leave the game?" asks whether to quit.
void startBackKey(Screen& screen, std::function<bool()> before = {});

} // namespace zb::app
