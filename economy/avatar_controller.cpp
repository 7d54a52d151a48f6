/*
 * Builds the avatar records and serves them to a list view in rows. SetValues registers the
 * controller as data source, then LoadData replaces the records and asks for a reload. The
 * callback handed to each cell leads back to CellViewSelected, which changes the records, and
 * those announce the change themselves.
 */
#include "economy/avatar_controller.h"

#include "economy/avatar_cell_view.h"
#include "economy/row_cell_view.h"
#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/render/resources.h"

void AvatarController::onCloned(const zb::CloneMap& map) {
    listView = map.remap(listView);
    rowTemplate = map.remap(rowTemplate);
}

std::string AvatarController::rowName(int row, int perRow) {
    return "Cell " + std::to_string(perRow * row) + " to " + std::to_string(perRow * row + perRow - 1);
}

void AvatarController::SetValues() {
    if (listView)
        listView->setDataSource(this);
    LoadData();
}

void AvatarController::LoadData() {
    std::vector<std::shared_ptr<AvatarData>> data;
    for (int i = 1; i <= kAvatarCount; ++i) {
        auto a = std::make_shared<AvatarData>();
        a->sourceId = i;
        a->someText = std::to_string(i);
        a->AvatarSprite = zb::Resources::load(avatarFilePath + filename + std::to_string(i));
        data.push_back(std::move(a));
    }
    _data = std::move(data);
    if (listView)
        listView->reloadData();
}

int AvatarController::GetNumberOfCells(zb::ListView&) {
    // Rounds up so a part-filled last row counts: 20 avatars in fives give 24 / 5 = 4 rows, 21
    // would give 5. The divisor must not be zero.
    return (int(_data.size()) + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float AvatarController::GetCellViewSize(zb::ListView&, int) {
    return 200;
}

zb::ListCellView& AvatarController::GetCellView(zb::ListView& list, int row, int) {
    auto& cell = static_cast<AvatarCellView&>(list.getCellView(*rowTemplate));
    cell.object().setName(rowName(row, numberOfCellsPerRow));
    for (std::size_t k = 0; k < cell.rowCellViews.size(); ++k) {
        int index = row * numberOfCellsPerRow + int(k);
        // Cells past the end get null: with 7 avatars, row 1 fills indexes 5 and 6 and clears 7 to
        // 9.
        std::shared_ptr<AvatarData> data = index < int(_data.size()) ? _data[std::size_t(index)] : nullptr;
        if (cell.rowCellViews[k])
            cell.rowCellViews[k]->SetData(index, data, [this](RowCellView& c) { CellViewSelected(c); });
    }
    return cell;
}

void AvatarController::CellViewSelected(RowCellView& cell) {
    // DataIndex is matched against the position in _data, which is sourceId - 1.
    for (std::size_t i = 0; i < _data.size(); ++i)
        _data[i]->Selected(int(i) == cell.DataIndex);
}
