/*
 * Builds a list of owned or unowned cues, adds their pictures and feeds them to a list view. Each
 * Set method picks a builder and goes through show, which binds the data source, fills _data if it
 * is empty and reloads. The builders are static and take the limits and owned-cue text as
 * arguments, so they need no component. Once _data is filled, calling a different Set method only
 * reloads the same cues.
 */
#include "economy/cue_cell_controls.h"

#include "economy/cue_cell_view.h"
#include "game/game_manager.h"
#include "online/user_data_text.h"
#include "platform/core/clone_map.h"
#include "platform/core/log.h"
#include "platform/render/resources.h"

namespace {

// The limit is exclusive: 21 with limit 26 covers 21 to 25, and owning 22 leaves 21, 23, 24 and
// 25. A limit at or below first gives an empty list.
std::vector<CueData> unowned(std::int32_t first, std::int32_t limit, const std::string& ownedCues) {
    std::vector<CueData> cues;
    for (std::int32_t i = first; i < limit; ++i) {
        if (zb::userdata::ownsCue(ownedCues, i))
            continue;
        CueData cue = CueData::fromCatalogue(i);
        cue.Own = false;
        cues.push_back(cue);
    }
    return cues;
}

} // namespace

std::vector<CueData> CueCellControls::standardCues(std::int32_t standardLimit, const std::string& ownedCues) {
    return unowned(1, standardLimit, ownedCues);
}

std::vector<CueData> CueCellControls::dragonCues(std::int32_t dragonLimit, const std::string& ownedCues) {
    return unowned(21, dragonLimit, ownedCues);
}

std::vector<CueData> CueCellControls::ownedCuesList(std::int32_t standardLimit, std::int32_t dragonLimit,
                                                    const std::string& ownedCues) {
    std::vector<CueData> cues;
    auto keepOwned = [&](std::int32_t first, std::int32_t limit) {
        for (std::int32_t i = first; i < limit; ++i) {
            if (!zb::userdata::ownsCue(ownedCues, i))
                continue;
            CueData cue = CueData::fromCatalogue(i);
            cue.Own = true;
            cues.push_back(cue);
        }
    };
    // Standard cues come before dragon ones; with limits 10 and 26, numbers 10 to 20 belong to
    // neither range.
    keepOwned(1, standardLimit);
    keepOwned(21, dragonLimit);
    return cues;
}

void CueCellControls::onCloned(const zb::CloneMap& map) {
    listView = map.remap(listView);
    cellTemplate = map.remap(cellTemplate);
}

void CueCellControls::loadPictures() {
    // The folder is chosen per cue and not per tab, because the owned list mixes both kinds.
    for (auto& cue : _data)
        cue.CueSprite =
            zb::Resources::load((CueData::isDragon(cue.Index) ? dragon_cuesFilePath : standard_cuesFilePath) +
                                filename + std::to_string(cue.Index));
}

void CueCellControls::show(std::vector<CueData> cues) {
    if (listView)
        listView->setDataSource(this);
    // Empty also means not built yet, so a list that came out empty is built again on the next
    // call.
    if (_data.empty()) {
        _data = std::move(cues);
        loadPictures();
    }
    if (listView)
        listView->reloadData();
}

void CueCellControls::Setstandard_Cues_Values() {
    // The empty vector is a placeholder that show ignores when _data is filled; it spares a
    // needless build.
    show(_data.empty() ? standardCues(StandardLimit, GameManager::Instance().MyCues)
                       : std::vector<CueData>{});
}

void CueCellControls::Setdragon_Cues_Values() {
    show(_data.empty() ? dragonCues(DragonLimit, GameManager::Instance().MyCues) : std::vector<CueData>{});
}

void CueCellControls::SetOWN_Cues_Values() {
    show(_data.empty() ? ownedCuesList(StandardLimit, DragonLimit, GameManager::Instance().MyCues)
                       : std::vector<CueData>{});
}

int CueCellControls::GetNumberOfCells(zb::ListView&) {
    return int(_data.size());
}

float CueCellControls::GetCellViewSize(zb::ListView&, int) {
    return cellSize;
}

zb::ListCellView& CueCellControls::GetCellView(zb::ListView& list, int dataIndex, int) {
    // The cast is unchecked: cellTemplate must be set and its cell must be a CueCellView.
    auto& cell = static_cast<CueCellView&>(list.getCellView(*cellTemplate));
    // Must precede SetData, which enables the button only when this callback is present.
    cell.cueBUYclicked = [](CueCellView& c) { zb::log::info("Cue cell pressed: " + c._data.Name); };
    cell.SetData(_data[std::size_t(dataIndex)]);
    return cell;
}
