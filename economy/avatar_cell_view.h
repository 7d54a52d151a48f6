#pragma once
// One row of the avatar grid: its cells left to right.
#include "platform/ui/list_view.h"

#include <vector>

class RowCellView;

class AvatarCellView : public zb::ListCellView {
public:
    std::vector<RowCellView*> rowCellViews;
    void onCloned(const zb::CloneMap& map) override;
};
