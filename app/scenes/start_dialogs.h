#pragma once
// The parts the start-up screens share: the waiting indicator with its status line, and a dialog with a
// message and its buttons.
#include <string>

namespace zb {
class Object;
class ModalWindow;
class UiText;
namespace app {
struct Screen;
}
} // namespace zb

namespace zb::app {

struct WaitingIndicator {
    Object* root = nullptr; // shown while the start-up works
    UiText* status = nullptr;
};

WaitingIndicator waitingIndicator(Screen& screen);
// A dialog under the screen's pop-ups with the given button captions (an empty caption hides it).
ModalWindow& startDialog(Screen& screen, const std::string& id, const std::string& title,
                         const std::string& confirm, const std::string& cancel);

} // namespace zb::app
