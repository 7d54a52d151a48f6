#pragma once
// The main menu scene "2.Menu": the object "MenuMaster" with MainMenu and MainMenuInfo, the header with
// the player's name and balances, the three tables, the store canvas and the dialogs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb {
class Engine;
class Object;
} // namespace zb

class MainMenu;

namespace zb::app {

void buildMainMenuScene(Engine& engine);
// The pictures the menu's build loads, and its preparation: those the art cache keeps, decoded on a
// worker (the start-up prepares the menu during the second it waits before loading it).
std::vector<std::string> mainMenuPictures();
std::shared_ptr<const void> prepareMainMenuScene();

// Fills the store canvas (the store's own content): its coin, cue and cash panels.
using StoreCanvasBuilder =
    std::function<void(MainMenu& menu, Object& coinPanel, Object& cuePanel, Object& cashPanel)>;
void setStoreCanvasBuilder(StoreCanvasBuilder builder);

} // namespace zb::app
