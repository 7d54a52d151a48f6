#pragma once
// The rules and controls over a table: shown once on a player's first visit to each table, and whenever
// F1 is pressed; any click, touch or key takes it away. While it is up the table takes no input.
#include "platform/core/component.h"
#include "platform/core/instance.h"

#include <string>

namespace zb {
class Engine;
class Object;
} // namespace zb

class HelpOverlay : public zb::Component, public zb::LatestInstanceReplaces<HelpOverlay> {
public:
    // The preference that remembers the first visit, per table.
    std::string seenKey;
    zb::Object* panel = nullptr; // the whole overlay, shown and hidden

    void show();
    void hide();
    bool showing() const;
    // True while an overlay of the current scene is up (the table's key and wheel aim ask).
    static bool anyShowing() { return Instance && Instance->showing(); }

protected:
    void awake() override { claimInstance(); }
    void onDestroy() override { releaseInstance(); }
    void start() override;
    void update() override;

private:
    int shownFrame_ = -1; // the click that opened it does not also close it
};

// Makes the overlay of a table scene: the goal of `solo` or the two-player table, and the controls.
HelpOverlay& addHelpOverlay(zb::Engine& engine, bool solo);
