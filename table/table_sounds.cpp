/*
 * Plays table sounds by name and counts each request, whether or not anything is heard. Play
 * raises the name's count, then looks up the matching sound controller method and calls it with
 * the delay. Starting a loop goes through Play too, so it is counted alike.
 */
#include "table/table_sounds.h"

#include "audio/sound_controller.h"

#include <map>
#include <string>

namespace {

// Built on first use; the transparent comparator lets find take a string_view without making a
// string.
std::map<std::string, int, std::less<>>& counts() {
    static std::map<std::string, int, std::less<>> c;
    return c;
}

using Op = void (SoundController::*)(float, SoundController::CallBack);

Op opFor(std::string_view name) {
    static const std::map<std::string, Op, std::less<>> ops = {
        {"ballRack", &SoundController::SoundPlayBallRack},
        {"whistle", &SoundController::SoundPlayWhistel},
        {"jokerPraise", &SoundController::SoundPlayJokerPraise},
        {"timeOut", &SoundController::SoundPlayTimeOut},
        {"impact", &SoundController::SoundPlayImpact},
        {"failTurn", &SoundController::SoundPlayFailTurn},
        {"tick", &SoundController::SoundPlayTimingOutAlert},
    };
    auto it = ops.find(name);
    return it == ops.end() ? nullptr : it->second;
}

} // namespace

namespace TableSounds {

void Play(std::string_view name, float volume, float delay) {
    (void)volume; // the named effects play at the sound settings' level
    // Counted before the checks below, so a name without an effect, or a call with no controller,
    // still shows in PlayCount.
    ++counts()[std::string(name)];
    if (SoundController* sound = SoundController::Instance)
        if (Op op = opFor(name))
            (sound->*op)(delay, {});
}

void StartLoop(std::string_view name) {
    Play(name);
}

// The name is ignored: StopLoopClip is not told which loop to end.
void StopLoop(std::string_view) {
    if (SoundController* sound = SoundController::Instance)
        sound->StopLoopClip();
}

int PlayCount(std::string_view name) {
    auto it = counts().find(name);
    return it == counts().end() ? 0 : it->second;
}

void ResetCounts() {
    counts().clear();
}

} // namespace TableSounds
