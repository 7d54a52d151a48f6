#pragma once
// The parts every menu-like scene starts from: a screen canvas with its backdrop and title, a layer of
// pop-ups over it with their manager, and the scene loader with its loading pop-up.
#include <string>

namespace zb {
class Engine;
class Object;
class UiText;
class Button;
} // namespace zb
class SceneLoader;

namespace zb::app {

struct Screen {
    Object* root = nullptr;   // the canvas; content goes under it
    Object* popups = nullptr; // pop-up windows go here, over the content
    UiText* title = nullptr;
};

Screen makeScreen(Engine& engine, const std::string& name, const std::string& title);
// A line of text centred at `y` pixels above the screen's middle.
UiText& screenLine(Screen& screen, const std::string& name, const std::string& value, float y, float size);
// A button centred at `y` pixels above the screen's middle.
Button& screenButton(Screen& screen, const std::string& name, const std::string& label, float y);
// The scene loader of this scene, showing the loading pop-up while it loads.
SceneLoader& addSceneLoader(Screen& screen);

} // namespace zb::app
