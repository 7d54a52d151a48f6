#pragma once
// Replays a script of input for end-to-end runs of the real binary. One command a line:
//   wait SECONDS            frames keep running meanwhile
//   frames N                wait N frames
//   ready SECONDS           wait until the table awaits the player's shot (guides shown, nothing rolling)
//   myturn SECONDS          the same, until the player (not the computer) is to shoot or the match is over
//   move X Y | down X Y | up X Y | click X Y     mouse in screen pixels, origin lower-left, y up
//   movew X Y | downw X Y | upw X Y | clickw X Y the same at a world point seen by the main camera
//   drag X1 Y1 X2 Y2 SECONDS | dragw ...         press, move in steps over SECONDS, release
//   clicko NAME | downo NAME | upo NAME         at the centre of the active object of that name
//   wheel N                 mouse-wheel notches
//   key NAME                press and release a key (F11, Escape, Left, Right, Space, Return, A..Z)
//   type TEXT               text typed into the focused input field
//   screenshot PATH         write a PNG of the next drawn frame
//   log TEXT                write TEXT to the log (marks in the output)
//   scene NAME              wait (at most 60 s) until the scene NAME is up
//   dialog SECONDS          wait (at most SECONDS) until a dialog is open
//   gone NAME               wait (at most 60 s) until no active object is named NAME (a waiting screen)
//   waitfile PATH           wait (at most 60 s) until the file PATH exists (a test's signal)
//   next PATH               wait (at most 300 s) for the script file PATH, then run its lines here: a
//                           test that checks something between steps hands over the game step by step
//   close                   the window's close button
//   report                  log the table's state (strikes, judging, cue angle, fault, cards, pots, help)
//   quit
// Lines starting with '#' are comments. A bad line is reported and skipped.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <functional>
#include <string>
#include <vector>

namespace zb {
class InputSystem;
class Object;
} // namespace zb

namespace zb::app {

struct ScriptCommand {
    std::string verb;
    std::vector<float> numbers;
    std::string text;
    int line = 0;
};

// Parses a script; bad lines are returned in `errors` and left out.
std::vector<ScriptCommand> parseInputScript(const std::string& text, std::vector<std::string>& errors);

class InputScript : public Component {
public:
    using Screenshot = std::function<bool(const std::string& path)>;
    InputScript(std::vector<ScriptCommand> commands, InputSystem& input, Screenshot screenshot,
                std::function<void()> closeWindow = {});
    bool finished() const { return finished_; }

protected:
    void start() override;

private:
    Routine play();
    Vec2 objectScreenPoint(const Object& o) const;
    std::string tableReport() const;
    std::string openDialogs() const; // the texts of the dialogs on screen, '|' between them
    bool tableAwaitsShot() const;
    bool playerAwaitsShot() const;
    bool matchDecided() const; // no table, or its match is decided or left
    std::vector<ScriptCommand> commands_;
    InputSystem* input_;
    Screenshot screenshot_;
    std::function<void()> closeWindow_;
    bool finished_ = false;
};

} // namespace zb::app
