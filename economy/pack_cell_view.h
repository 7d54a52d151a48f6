#pragma once
// One coin or cash pack cell: the pack's label, and the outlet buttons shown while the cell is expanded.
// Tapping the cell's header toggles it between its collapsed and expanded size.
#include "economy/store_pack_data.h"
#include "platform/ui/list_view.h"

#include <vector>

namespace zb {
class Button;
class Object;
class UiText;
} // namespace zb
class StoreCode;

class PackCellView : public zb::ListCellView {
public:
    // Scene references (set on the cell template).
    zb::UiText* itemPriceText = nullptr;
    zb::Button* expandButton = nullptr;
    zb::Object* outletsPanel = nullptr; // shown while expanded
    std::vector<StoreCode*> Purchaser_Outlets;

    StorePackData _data;
    PackKind kind = PackKind::Coins;

    // Fills the label and every outlet whose code is one of the four (others keep their scene values).
    void SetData(const StorePackData& data, PackKind packKind);
    void refreshCellView() override;
    void onCloned(const zb::CloneMap& map) override;

protected:
    void awake() override;

private:
    void connectOutlets();
    bool connected_ = false;
};

using CoinCellView = PackCellView;
using CashCellView = PackCellView;
