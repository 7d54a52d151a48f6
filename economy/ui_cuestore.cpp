/*
 * Switches the cue store between its three sub-tabs and keeps their lists in step with the
 * back-end. Each Show method marks its title button, shows its panel through choose(), and has its
 * list filled. While enabled, the store listens to FabManager, and both an accepted and a refused
 * change lead to ReloadCuesStore(), which returns to the Own tab.
 */
#include "economy/ui_cuestore.h"

#include "economy/cue_cell_controls.h"
#include "online/fab_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

void UICuestore::awake() {
    if (TitleButtonOwn)
        keepConnected(TitleButtonOwn->onClick().connect([this] { ShowOwnedCuesStore(); }));
    if (TitleButtonStandard)
        keepConnected(TitleButtonStandard->onClick().connect([this] { ShowStandardCuesStore(); }));
    if (TitleButtonDragon)
        keepConnected(TitleButtonDragon->onClick().connect([this] { ShowDragonCuesStore(); }));
}

void UICuestore::start() {
    ShowOwnedCuesStore();
}

void UICuestore::onEnable() {
    listen();
}

// A disabled store does not rebuild its lists; onEnable() connects again.
void UICuestore::onDisable() {
    stopListening();
}

void UICuestore::onDestroy() {
    stopListening();
}

void UICuestore::listen() {
    // Keeps a second call from connecting twice, which would run each reload twice.
    // stopListening() empties the list and so lets listen() connect again.
    if (!connections_.empty())
        return;
    connections_.push_back(FabManager::OnCueUpdated.connect([this] { ReloadCuesStore(); }));
    connections_.push_back(FabManager::OnCueUpdateFailed.connect([this](const std::string& message) {
        // The game record is back at the back-end's cues and cue in use: show those.
        zb::log::info("Cue store: the back-end refused the change: " + message);
        ReloadCuesStore();
        // Raised after the reload, so the handler runs with the Own tab already refilled.
        if (onRefused)
            onRefused(message);
    }));
}

void UICuestore::stopListening() {
    connections_.clear();
}

// Exactly the given button and panel are marked and shown; the others are reset in the same pass,
// so no earlier state has to be known.
void UICuestore::choose(zb::Button* chosen, zb::Object* panel) {
    for (zb::Button* b : {TitleButtonOwn, TitleButtonStandard, TitleButtonDragon}) {
        if (!b)
            continue;
        if (auto* img = dynamic_cast<zb::Image*>(b->targetGraphic())) {
            // With neither picture set, the buttons keep their own and differ by colour alone.
            if (EnableImage || DisableImage)
                img->setPicture(b == chosen ? EnableImage : DisableImage);
            img->setColor(b == chosen ? EnableColor : DisableColor);
        }
    }
    for (zb::Object* p : {OwnPanel, StandardPanel, DragonPanel})
        if (p)
            p->setActive(p == panel);
}

void UICuestore::ShowOwnedCuesStore() {
    choose(TitleButtonOwn, OwnPanel);
    if (OwnList) {
        // The limits are copied at each showing, before the fill, so a changed limit reaches the
        // list the next time its tab opens.
        OwnList->StandardLimit = StandardLimit_index;
        OwnList->DragonLimit = DragonLimit_index;
        OwnList->SetOWN_Cues_Values();
    }
}

void UICuestore::ShowStandardCuesStore() {
    choose(TitleButtonStandard, StandardPanel);
    if (StandardList) {
        StandardList->StandardLimit = StandardLimit_index;
        StandardList->DragonLimit = DragonLimit_index;
        StandardList->Setstandard_Cues_Values();
    }
}

void UICuestore::ShowDragonCuesStore() {
    choose(TitleButtonDragon, DragonPanel);
    if (DragonList) {
        DragonList->StandardLimit = StandardLimit_index;
        DragonList->DragonLimit = DragonLimit_index;
        DragonList->Setdragon_Cues_Values();
    }
}

void UICuestore::HideAllCueStore() {
    if (StandardPanel)
        StandardPanel->setActive(false);
    if (OwnPanel)
        OwnPanel->setActive(false);
    if (DragonPanel)
        DragonPanel->setActive(true);
}

// All three lists drop their data, but only Own is refilled here; Standard and Dragon are filled
// again when their tab is opened. A player on another tab is taken to Own.
void UICuestore::ReloadCuesStore() {
    for (CueCellControls* list : {OwnList, StandardList, DragonList})
        if (list)
            list->_data.clear();
    ShowOwnedCuesStore();
}
