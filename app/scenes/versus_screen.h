#pragma once
// The look shared by the finish screen and the rematch's versus screen: a backdrop, both players'
// avatars and names facing each other, and a title.
#include <string>

namespace zb {
class Engine;
class Object;
class Image;
class UiText;
} // namespace zb

struct VersusScreen {
    zb::Object* canvas = nullptr;
    zb::Image* myImage = nullptr;
    zb::Image* oppoImage = nullptr;
    zb::UiText* myName = nullptr;
    zb::UiText* oppoName = nullptr;
    zb::UiText* title = nullptr;
};

VersusScreen buildVersusScreen(zb::Engine& engine, const std::string& title);
