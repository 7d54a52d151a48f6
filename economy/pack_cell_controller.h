#pragma once
// The coin or cash pack list: six expandable pack cells, built once.
#include "economy/store_pack_data.h"
#include "platform/ui/list_view.h"

#include <vector>

class PackCellController : public zb::Component, public zb::ListViewDataSource {
public:
    explicit PackCellController(PackKind kind) : kind_(kind) {}

    // Scene references.
    zb::ListView* listView = nullptr;
    zb::Object* cellTemplate = nullptr;
    std::vector<StorePackData> _data;

    // Becomes the list's data source and builds the six packs (once).
    void SetValues();
    PackKind kind() const { return kind_; }

    int GetNumberOfCells(zb::ListView& list) override;
    float GetCellViewSize(zb::ListView& list, int dataIndex) override;
    float GetExpandedCellViewSize(zb::ListView& list, int dataIndex) override;
    zb::ListCellView& GetCellView(zb::ListView& list, int dataIndex, int cellIndex) override;
    void onCloned(const zb::CloneMap& map) override;

private:
    PackKind kind_;
};

class CoinCellController : public PackCellController {
public:
    CoinCellController() : PackCellController(PackKind::Coins) {}
};

class CashCellController : public PackCellController {
public:
    CashCellController() : PackCellController(PackKind::Cash) {}
};
