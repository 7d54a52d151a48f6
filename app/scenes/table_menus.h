#pragma once
// The in-match menus of the table scenes and their confirmation pop-ups: on the solo table the menu with
// restart (the one free restart first, then a paid one) and exit; on the two-player table the menu with
// exit. A menu button in the top-right corner and Escape open them. Also the show-numbers button that
// shows every ball's rank label while held, and the labels themselves on the ball template.
namespace zb {
class Engine;
class Object;
} // namespace zb

struct TableMenus {
    class SoloGameMenu* solo = nullptr;
    class BotGameMenu* bot = nullptr;
    class GameMenu* game = nullptr;
    zb::Object* menuButton = nullptr;
    zb::Object* numbersButton = nullptr;
};

TableMenus addTableMenus(zb::Engine& engine, bool solo, zb::Object* ballTemplate);
