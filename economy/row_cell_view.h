#pragma once
// One cell of an avatar row: the picture with its number, highlighted while its avatar is selected;
// pressing it makes that avatar the player's.
#include "economy/avatar_data.h"
#include "platform/core/component.h"

#include <functional>
#include <memory>

namespace zb {
class Image;
class Object;
class UiText;
} // namespace zb

class RowCellView : public zb::Component {
public:
    zb::Object* container = nullptr; // shown only when the cell has an avatar
    zb::UiText* text = nullptr;
    zb::Image* avatar = nullptr;
    zb::Image* selectionPanel = nullptr;
    zb::Color selectedColor = zb::Color::rgba8(214, 138, 24);
    zb::Color unSelectedColor = zb::Color(1, 1, 1, 0.08f);
    int DataIndex = -1;
    std::function<void(RowCellView&)> selected;
    std::shared_ptr<AvatarData> _data;

    void SetData(int dataIndex, std::shared_ptr<AvatarData> data, std::function<void(RowCellView&)> handler);
    void SelectedChanged(bool on);
    void OnSelected();
    void onCloned(const zb::CloneMap& map) override;

protected:
    void awake() override;

private:
    zb::Connection selectedChanged_; // of the row's data, which may outlive the cell
    bool hooked_ = false;
};
