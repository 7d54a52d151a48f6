/*
 * Parses a text script into commands and plays them against the running game. parseInputScript
 * checks lines against the arity table; play(), a coroutine begun by start(), takes the commands
 * in order, injects mouse, wheel, key and text input into the InputSystem and yields frames
 * between steps. Commands that wait for a state poll it through the small query methods up to a
 * time limit; on a timeout they log an error and the script goes on. tableReport() gathers the
 * game's state into a string for the log. The `next` command splices another file's commands into
 * the running list.
 */
#include "app/input_script.h"

#include "app/scenes/help_overlay.h"
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/bot_game_menu.h"
#include "match/game_controller.h"
#include "match/solo_game_menu.h"
#include "menus/main_menu.h"
#include "menus/main_menu_info.h"
#include "menus/match_making.h"
#include "menus/ui_lobby.h"
#include "online/s3_manager.h"
#include "opponent/ai_simule.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "table/shot_controller.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace zb::app {
namespace {
// What must follow each verb: zero or more is the exact count of numbers, -1 means the rest of the
// line is taken as text. A new verb needs an entry here and a branch in play(); without the entry
// the parser rejects it as unknown.
const std::map<std::string, int>& arity() {
    static const std::map<std::string, int> a = {
        {"wait", 1},      {"frames", 1}, {"move", 2},    {"down", 2},   {"up", 2},     {"click", 2},
        {"movew", 2},     {"downw", 2},  {"upw", 2},     {"clickw", 2}, {"drag", 5},   {"dragw", 5},
        {"wheel", 1},     {"key", -1},   {"clicko", -1}, {"downo", -1}, {"upo", -1},   {"screenshot", -1},
        {"log", -1},      {"report", 0}, {"quit", 0},    {"ready", 1},  {"scene", -1}, {"dialog", 1},
        {"waitfile", -1}, {"type", -1},  {"myturn", 1},  {"next", -1},  {"close", 0},  {"gone", -1}};
    return a;
}

// Names are case-sensitive: "Escape" is found, "escape" gives Key::Unknown, which play() logs
// instead of pressing anything.
Key keyByName(const std::string& name) {
    static const std::map<std::string, Key> keys = [] {
        std::map<std::string, Key> k = {
            {"Escape", Key::Escape}, {"Return", Key::Return}, {"Space", Key::Space},
            {"Left", Key::Left},     {"Right", Key::Right},   {"Up", Key::Up},
            {"Down", Key::Down},     {"Tab", Key::Tab},       {"Backspace", Key::Backspace}};
        // Relies on Key::A to Key::Z being consecutive: i = 2 maps "C" to Key::A + 2. The F1 to
        // F12 loop below needs the same of its keys.
        for (int i = 0; i < 26; ++i)
            k[std::string(1, char('A' + i))] = Key(int(Key::A) + i);
        for (int i = 0; i < 12; ++i)
            k["F" + std::to_string(i + 1)] = Key(int(Key::F1) + i);
        return k;
    }();
    auto it = keys.find(name);
    return it == keys.end() ? Key::Unknown : it->second;
}
} // namespace

// Keeps the commands in script order and carries on after a bad line, so one call collects the
// errors of the whole text. Also used by play() for the files that `next` brings in.
std::vector<ScriptCommand> parseInputScript(const std::string& text, std::vector<std::string>& errors) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::istringstream words(line);
        ScriptCommand c;
        c.line = n;
        // Blank lines fail the read and are skipped without an error. A '#' counts only at the
        // start of the first word, so "click 1 2 # note" is not a comment and is rejected below.
        if (!(words >> c.verb) || c.verb[0] == '#')
            continue;
        auto it = arity().find(c.verb);
        if (it == arity().end()) {
            errors.push_back("line " + std::to_string(n) + ": unknown command '" + c.verb + "'");
            continue;
        }
        if (it->second < 0) {
            // Takes everything after the blanks that follow the verb, so names and paths may
            // contain spaces. Trailing blanks stay part of the value.
            std::getline(words >> std::ws, c.text);
            if (c.text.empty()) {
                errors.push_back("line " + std::to_string(n) + ": '" + c.verb + "' needs a value");
                continue;
            }
        } else {
            float v;
            while (words >> v)
                c.numbers.push_back(v);
            // The loop above stops at the first word that is not a number. The eof test then tells
            // a finished line from leftovers: "click 10 20" reads two numbers and reaches the end,
            // while "click 10 20 px" also has two but stops at "px" and is refused.
            if (int(c.numbers.size()) != it->second || !words.eof()) {
                errors.push_back("line " + std::to_string(n) + ": '" + c.verb + "' needs " +
                                 std::to_string(it->second) + " numbers");
                continue;
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Keeps a plain pointer to the input system, which must outlive this component. Both callbacks may
// be empty: a screenshot then counts as failed, and `close` quits the engine directly.
InputScript::InputScript(std::vector<ScriptCommand> commands, InputSystem& input, Screenshot screenshot,
                         std::function<void()> closeWindow)
    : commands_(std::move(commands)), input_(&input), screenshot_(std::move(screenshot)),
      closeWindow_(std::move(closeWindow)) {}

void InputScript::start() {
    startRoutine(play(), "InputScript");
}

// A UI object gives the centre of its screen rectangle; any other object is projected through the
// main camera. With no camera its world x and y are used as they are.
Vec2 InputScript::objectScreenPoint(const Object& o) const {
    if (auto* rt = o.getComponent<RectTransform>())
        return rt->screenRect().center();
    if (Camera* cam = Camera::main(engine()))
        return cam->worldToScreenPoint(o.position()).xy();
    return o.position().xy();
}

// Ready means that the target line is active in the hierarchy and no balls are in motion. A
// missing BallsManager counts as nothing rolling, a missing ShotController or target line as not
// ready.
bool InputScript::tableAwaitsShot() const {
    auto* shot = engine().findComponent<ShotController>();
    bool rolling = BallsManager::Instance && BallsManager::Instance->BALLS_IN_MOTION;
    return shot && shot->TargetLine && shot->TargetLine->activeInHierarchy() && !rolling;
}

// Besides the open modal windows this includes the S3Manager's response box, written as its
// message with the button action in brackets.
std::string InputScript::openDialogs() const {
    std::string dialogs;
    for (auto* m : engine().findComponents<ModalWindow>())
        if (m->isOpen())
            dialogs += (dialogs.empty() ? "" : "|") + m->descriptionText();
    if (auto* s3 = engine().findComponent<S3Manager>();
        s3 && s3->ResponseBox && s3->ResponseBox->activeSelf())
        dialogs += (dialogs.empty() ? "" : "|") + s3->ServerMessage + " [" + s3->ButtonAction + "]";
    // Line breaks become '/' so that the text stays on one line of the report: "Connection\nlost"
    // reads "Connection/lost".
    for (auto& c : dialogs)
        if (c == '\n')
            c = '/';
    return dialogs;
}

// A missing GameController counts as decided, so `myturn` ends at once when the table is gone
// instead of waiting out its limit.
bool InputScript::matchDecided() const {
    auto* game = GameController::Instance;
    return !game || game->matchOver;
}

bool InputScript::playerAwaitsShot() const {
    auto* shot = engine().findComponent<ShotController>();
    auto* twoPlayer = dynamic_cast<CueController*>(shot);
    // tableAwaitsShot() must come first: it is true only when a ShotController exists, which makes
    // the use of shot after it valid. A controller that is not a CueController has no turns, so
    // only its shown controls matter.
    return tableAwaitsShot() && shot->controlsShown && (!twoPlayer || twoPlayer->isLocalPlayer);
}

// Builds space-separated key=value pairs. Parts whose object does not exist in the current scene
// are left out altogether, so a reader of the log must look fields up by key, not by position.
std::string InputScript::tableReport() const {
    std::string r;
    if (auto* shot = engine().findComponent<ShotController>()) {
        float angle = shot->cue ? shot->cue->eulerAngles().z : 0;
        r += "strikes=" + std::to_string(shot->strikes) + " judged=" + (shot->chkLogicDone ? "1" : "0") +
             " cueAngle=" + std::to_string(angle) + " cueAim=" + std::to_string(shot->cueAim);
    }
    if (auto* g = GameController::Instance)
        r += std::string(" ballsStriked=") + (g->BallsStriked ? "1" : "0") + " fault=\"" + g->FaultMessage +
             "\" cardsLeft=" + std::to_string(g->CardsLeftCount);
    r += " potted=" + std::to_string(GameManager::Instance().CurrentPottedBalls.size());
    if (auto* game = GameController::Instance) {
        // The hand's ranks, the result and where every ball in play lies (a tester stages shots from them).
        CardDeck* hand = game->SoloDeck ? game->SoloDeck : game->LeftDeck;
        r += " hand=";
        if (hand)
            for (int rank : hand->GetListNumber())
                r += std::to_string(rank) + ",";
        r += std::string(" decided=") + (game->matchOver ? "1" : "0");
        // The first red card count comes from the solo field when soloCuecontrol is set, otherwise
        // from the left player's; the right player's follows the slash, as in "2/1".
        r += std::string(" result=") + (game->result.empty() ? "-" : game->result) +
             " redCards=" + std::to_string(game->soloCuecontrol ? game->RedCardCount : game->L_RedCardCount) +
             "/" + std::to_string(game->R_RedCardCount);
    }
    if (auto* registry = BallsManager::Instance) {
        r += " balls=";
        char buffer[64];
        // n is the ball's slot in BALLS, not a running count, so a ball keeps its number when
        // others are inactive and skipped. Slot 3 at (1.25, -0.4) is written "3:1.250:-0.400;".
        for (std::size_t n = 0; n < registry->BALLS.size(); ++n)
            if (Object* ball = registry->BALLS[n]; ball && ball->activeInHierarchy()) {
                std::snprintf(buffer, sizeof buffer, "%zu:%.3f:%.3f;", n, double(ball->position().x),
                              double(ball->position().y));
                r += buffer;
            }
    }
    // Where the flow is: the scene, the player, and the text of every dialog on screen.
    auto& g = GameManager::Instance();
    r += " scene=\"" + engine().activeSceneName() + "\" player=\"" + g.MyUserName +
         "\" coins=" + std::to_string(g.MyCoins) + " cash=" + std::to_string(g.MyCashs);
    // The player's account as the store leaves it.
    r += " cues=\"" + g.MyCues + "\" cueInUse=" + std::to_string(g.qIndex) +
         " qAim=" + std::to_string(g.qAim) + " avatar=" + std::to_string(Prefs::shared().getInt("Avatar", 0));
    r += " dialog=\"" + openDialogs() + "\"";
    // The running solo prize, a won prize not yet paid, and the balance the menu on screen shows.
    r += std::string(" outcome=") + (g.iWon ? "WIN" : g.iLost ? "LOSE" : "-");
    r += " prize=" + std::to_string(g.commonCoins) + " owed=" + std::to_string(GameManager::CoinDepts());
    // The main menu's amount is preferred over the lobby's; with neither present, or no text set,
    // the menuCoins field is left out.
    zb::UiText* menuCoins = MainMenu::Instance  ? MainMenu::Instance->CoinsAmount
                            : UILobby::Instance ? UILobby::Instance->CoinsAmount
                                                : nullptr;
    if (menuCoins)
        r += " menuCoins=\"" + menuCoins->text() + "\"";
    // What else is open over the screen: the main menu's dialogs, the opponent search, the in-match menu.
    if (auto* info = MainMenuInfo::Instance) {
        std::string open;
        for (zb::Object* d : {info->MessageDialogBox, info->Internet_Dialog, info->AudioSet_Dialog,
                              info->LootBox_Dialog, info->CashTimeX_Dialog, info->Exit_Dialog})
            if (d && d->activeSelf())
                open += (open.empty() ? "" : "|") + d->name();
        r += " menuDialog=\"" + open + "\"";
    }
    if (auto* mm = MatchMaking::Instance)
        r += std::string(" matching=") + (mm->open() ? "1" : "0");
    auto* soloMenu = engine().findComponent<SoloGameMenu>();
    auto* botMenu = engine().findComponent<BotGameMenu>();
    if (soloMenu || botMenu)
        r += std::string(" tableMenu=") +
             ((soloMenu && soloMenu->shown()) || (botMenu && botMenu->showmenu) ? "1" : "0");
    r += std::string(" help=") + (HelpOverlay::anyShowing() ? "1" : "0");
    // The two-player table: whose turn it is and what the computer opponent is doing.
    if (auto* two = engine().findComponent<CueController>()) {
        r += std::string(" local=") + (two->isLocalPlayer ? "1" : "0") +
             " aiDrag=" + (two->isAiDrag ? "1" : "0");
        // The cast gives null when there is no computer opponent or it is of another type, and the
        // two bot counters are then omitted.
        if (auto* bot = dynamic_cast<AI_Simule*>(BallsController::logicAI))
            r += " botPlans=" + std::to_string(bot->plans) + " botShots=" + std::to_string(bot->shotsFired);
    }
    return r;
}

// The routine that runs the script. Each pass of the loop handles one command, and a failed
// command is logged and passed over rather than ending the run.
Routine InputScript::play() {
    auto toScreen = [this](float x, float y) {
        if (Camera* cam = Camera::main(engine()))
            return cam->worldToScreenPoint({x, y, 0}).xy();
        return Vec2{x, y};
    };
    // By index: a `next` command puts the lines of its file right after itself.
    for (std::size_t index = 0; index < commands_.size(); ++index) {
        // A copy, because the insertion done by `next` can reallocate commands_ and would leave a
        // reference dangling. v refers to this copy and so stays valid across every co_await of
        // the pass.
        const ScriptCommand c = commands_[index];
        const auto& v = c.numbers;
        // A trailing 'w' marks world coordinates. "clickw 1 2" projects the point (1, 2, 0)
        // through the main camera, while "click 1 2" is taken as pixels. at(i) reads the pair
        // starting at number i, so a drag uses at(0) and at(2).
        bool world = c.verb.size() > 1 && c.verb.back() == 'w' && c.verb != "wait";
        auto at = [&](std::size_t i) { return world ? toScreen(v[i], v[i + 1]) : Vec2{v[i], v[i + 1]}; };
        if (c.verb == "wait") {
            co_await realSeconds(v[0]);
        } else if (c.verb == "gone") {
            // A waiting screen in the way: until no active object has the name, at most 60 s.
            double limit = engine().time().realTime + 60;
            std::string name = c.text;
            Wait w = until([this, limit, name] {
                return engine().find(name) == nullptr || engine().time().realTime >= limit;
            });
            co_await std::move(w);
            // The wait also ends at its limit, so the object is looked up again to tell success
            // from a timeout.
            if (engine().find(name))
                log::error("script line " + std::to_string(c.line) + ": " + name + " is still up");
        } else if (c.verb == "scene" || c.verb == "dialog" || c.verb == "waitfile") {
            // A flow that waits on its services: wait for the scene, a dialog or a file the test makes,
            // at most the given seconds (60 for a scene or a file).
            double limit = engine().time().realTime + (c.verb == "dialog" ? v[0] : 60.0);
            std::string what = c.text;
            auto reached = [this, what, verb = c.verb] {
                if (verb == "scene")
                    return engine().activeSceneName() == what;
                if (verb == "dialog")
                    return !openDialogs().empty();
                return std::filesystem::exists(what);
            };
            // Built before the co_await: g++ 12 destroys a closure temporary with strings in it twice.
            Wait w = until([this, limit, reached] { return reached() || engine().time().realTime >= limit; });
            co_await std::move(w);
            if (!reached())
                log::error("script line " + std::to_string(c.line) + ": " + c.verb + " " + c.text +
                           " did not come in time");
        } else if (c.verb == "ready") {
            // A slow machine deals slower: wait for the table itself rather than for a fixed time.
            double limit = engine().time().unscaledTime + v[0];
            co_await until(
                [this, limit] { return tableAwaitsShot() || engine().time().unscaledTime >= limit; });
            if (!tableAwaitsShot())
                log::error("script line " + std::to_string(c.line) + ": the table was not ready in time");
        } else if (c.verb == "myturn") {
            // The two-player table: until the player (not the computer) is to shoot, or the match is over.
            double limit = engine().time().unscaledTime + v[0];
            co_await until([this, limit] {
                return playerAwaitsShot() || matchDecided() || engine().time().unscaledTime >= limit;
            });
            // A match that is decided or left while waiting is a normal end, so only a real
            // timeout is logged.
            if (!playerAwaitsShot() && !matchDecided())
                log::error("script line " + std::to_string(c.line) +
                           ": the player's turn did not come in time");
        } else if (c.verb == "frames") {
            // The fraction is dropped, so "frames 2.9" waits two frames; zero or less waits none.
            for (int i = 0; i < int(v[0]); ++i)
                co_await nextFrame();
        } else if (c.verb == "move" || c.verb == "movew") {
            input_->injectMouseMove(at(0));
            co_await nextFrame();
        } else if (c.verb == "down" || c.verb == "downw") {
            // The move goes first so that the pointer is already at the point when the button goes
            // down.
            input_->injectMouseMove(at(0));
            input_->injectMouseDown(at(0));
            co_await nextFrame();
        } else if (c.verb == "up" || c.verb == "upw") {
            input_->injectMouseMove(at(0));
            input_->injectMouseUp(at(0));
            co_await nextFrame();
        } else if (c.verb == "click" || c.verb == "clickw") {
            input_->injectMouseMove(at(0));
            co_await nextFrame();
            input_->injectClick(at(0));
            co_await nextFrame();
            co_await nextFrame();
        } else if (c.verb == "drag" || c.verb == "dragw") {
            Vec2 from = at(0), to = at(2);
            input_->injectMouseMove(from);
            input_->injectMouseDown(from);
            co_await nextFrame();
            // At least 0.05 s, which also keeps a drag of 0 seconds from dividing by zero below.
            double begin = engine().time().realTime, length = std::max(0.05f, v[4]);
            for (;;) {
                co_await nextFrame();
                // Progress follows real time, so the number of steps depends on the frame rate but
                // the duration does not. With a length of 0.5 s, 0.2 s in gives t = 0.4. The cap
                // at 1 makes the last move land on the end point.
                float t = float(std::min(1.0, (engine().time().realTime - begin) / length));
                input_->injectMouseMove(lerp(from, to, t));
                if (t >= 1)
                    break;
            }
            co_await nextFrame();
            input_->injectMouseUp(to);
            co_await nextFrame();
        } else if (c.verb == "clicko" || c.verb == "downo" || c.verb == "upo") {
            Object* target = engine().find(c.text);
            if (!target) {
                // A slow machine may not have shown it yet: give it up to ten seconds.
                double limit = engine().time().realTime + 10;
                // Capturing c by reference works here because it lives in the coroutine's frame,
                // which outlasts the wait.
                Wait shown = until([this, &c, limit] {
                    return engine().find(c.text) != nullptr || engine().time().realTime >= limit;
                });
                co_await shown;
                target = engine().find(c.text);
            }
            if (!target) {
                log::error("script line " + std::to_string(c.line) + ": no active object named " + c.text);
                continue;
            }
            // The point is taken once, so the button event a frame later goes to the same spot
            // even if the object has moved meanwhile.
            Vec2 p = objectScreenPoint(*target);
            input_->injectMouseMove(p);
            co_await nextFrame();
            if (c.verb == "clicko")
                input_->injectClick(p);
            else if (c.verb == "downo")
                input_->injectMouseDown(p);
            else
                input_->injectMouseUp(p);
            co_await nextFrame();
            co_await nextFrame();
        } else if (c.verb == "wheel") {
            input_->injectWheel({0, v[0]});
            co_await nextFrame();
        } else if (c.verb == "key") {
            Key k = keyByName(c.text);
            if (k == Key::Unknown)
                log::error("script line " + std::to_string(c.line) + ": unknown key " + c.text);
            else
                input_->injectKeyPress(k);
            co_await nextFrame();
        } else if (c.verb == "screenshot") {
            co_await nextFrame();
            bool ok = screenshot_ && screenshot_(c.text);
            log::info(std::string(ok ? "Screenshot written: " : "Screenshot failed: ") + c.text);
        } else if (c.verb == "report") {
            log::info("report: " + tableReport());
        } else if (c.verb == "log") {
            log::info("script: " + c.text);
        } else if (c.verb == "type") {
            // Yields no frame, so the next command is started in the same frame.
            input_->injectText(c.text);
        } else if (c.verb == "next") {
            double limit = engine().time().realTime + 300;
            std::string path = c.text;
            Wait w = until([this, limit, path] {
                return std::filesystem::exists(path) || engine().time().realTime >= limit;
            });
            co_await std::move(w);
            std::string text;
            // A file that never appeared and one that cannot be read end alike: an error is logged
            // and the script goes on with its next line.
            if (!std::filesystem::exists(path) || !paths::readFile(path, text)) {
                log::error("script line " + std::to_string(c.line) + ": no script " + path + " came in time");
                continue;
            }
            std::vector<std::string> errors;
            auto more = parseInputScript(text, errors);
            // Bad lines are logged under the file's path and the good ones still run.
            for (auto& e : errors)
                log::error("script " + path + ": " + e);
            // With `next` at index 4 and three new commands, these take 5 to 7 and the old command
            // 5 moves to 8. The new commands keep the line numbers of their own file, which later
            // error messages show.
            commands_.insert(commands_.begin() + std::ptrdiff_t(index + 1), more.begin(), more.end());
        } else if (c.verb == "close") {
            if (closeWindow_)
                closeWindow_();
            else
                engine().quit();
            co_await nextFrame();
        } else if (c.verb == "quit") {
            engine().quit();
        }
    }
    // Set only after the last command has been handled, including any added by `next`.
    finished_ = true;
}

} // namespace zb::app
