/*
 * Remaps a cloned row's cell pointers in place, keeping their order.
 */
#include "economy/avatar_cell_view.h"

#include "economy/row_cell_view.h"
#include "platform/core/clone_map.h"

void AvatarCellView::onCloned(const zb::CloneMap& map) {
    for (auto*& cell : rowCellViews)
        cell = map.remap(cell);
}
