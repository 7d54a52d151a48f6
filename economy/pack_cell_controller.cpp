/*
 * Builds the rows of a pack list and serves them to the list view, which asks for counts, sizes
 * and cells by data index. SetValues must run first, since it fills _data and registers this
 * object as the data source.
 */
#include "economy/pack_cell_controller.h"

#include "economy/pack_cell_view.h"
#include "platform/core/clone_map.h"

void PackCellController::onCloned(const zb::CloneMap& map) {
    listView = map.remap(listView);
    cellTemplate = map.remap(cellTemplate);
}

void PackCellController::SetValues() {
    if (_data.empty()) {
        for (int i = 0; i < packs::kCount; ++i) {
            StorePackData d;
            d.ItemPrice = packs::pack(kind_, i).label;
            // Index counts from 1, so slot 0 becomes 1; PackCellView::SetData subtracts the 1
            // again.
            d.Index = i + 1;
            _data.push_back(d);
        }
    }
    if (listView) {
        listView->setDataSource(this);
        // front() is valid here because the block above has filled an empty _data.
        listView->setExpandDuration(_data.front().tweenTimeExpand);
        listView->reloadData();
    }
}

int PackCellController::GetNumberOfCells(zb::ListView&) {
    return int(_data.size());
}

float PackCellController::GetCellViewSize(zb::ListView&, int dataIndex) {
    return _data[std::size_t(dataIndex)].collapsedSize;
}

float PackCellController::GetExpandedCellViewSize(zb::ListView&, int dataIndex) {
    return _data[std::size_t(dataIndex)].expandedSize;
}

zb::ListCellView& PackCellController::GetCellView(zb::ListView& list, int dataIndex, int) {
    auto& cell = static_cast<PackCellView&>(list.getCellView(*cellTemplate));
    // The list owns the expanded state; it is copied into the row before the cell receives its
    // data. The cast above needs a template that carries a PackCellView.
    _data[std::size_t(dataIndex)].isExpanded = list.isExpanded(dataIndex);
    cell.SetData(_data[std::size_t(dataIndex)], kind_);
    return cell;
}
