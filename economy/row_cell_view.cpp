/*
 * Shows one avatar's data in a cell and turns a press into the choice of that avatar. SetData()
 * fills the cell, marks the data selected if it is the current avatar, and follows its
 * selectedChanged signal to colour the panel. OnSelected() writes the choice to the profile, or to
 * the preferences without one, and then tells the handler; the colour changes only through
 * SelectedChanged().
 */
#include "economy/row_cell_view.h"

#include "online/user_profile.h"
#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

namespace {
std::int32_t currentAvatar() {
    if (UserProfile::Instance)
        return UserProfile::Instance->avatar_sourceid;
    return zb::Prefs::shared().getInt("Avatar", 1);
}
} // namespace

void RowCellView::onCloned(const zb::CloneMap& map) {
    container = map.remap(container);
    text = map.remap(text);
    avatar = map.remap(avatar);
    selectionPanel = map.remap(selectionPanel);
    // The clone starts without data and unhooked, so its own awake() connects its own button and
    // SetData() must fill it.
    _data.reset();
    hooked_ = false;
}

void RowCellView::awake() {
    if (hooked_)
        return;
    hooked_ = true;
    if (auto* b = object().getComponent<zb::Button>())
        keepConnected(b->onClick().connect([this] { OnSelected(); }));
}

void RowCellView::SetData(int dataIndex, std::shared_ptr<AvatarData> data,
                          std::function<void(RowCellView&)> handler) {
    selected = std::move(handler);
    if (container)
        container->setActive(bool(data));
    if (data) {
        if (text)
            text->setText(data->someText);
        if (avatar)
            avatar->setPicture(data->AvatarSprite);
    }
    // A cell can be given new data: without this the former avatar's changes would still colour
    // it. Empty data stops after this step, leaving a hidden cell whose press does nothing.
    selectedChanged_.disconnect();
    DataIndex = dataIndex;
    _data = std::move(data);
    if (!_data)
        return;
    if (_data->sourceId == currentAvatar())
        _data->Selected(true);
    selectedChanged_ = _data->selectedChanged.connect([this](bool on) { SelectedChanged(on); });
    // The signal reports only later changes, so the present state is applied by hand.
    SelectedChanged(_data->Selected());
}

void RowCellView::SelectedChanged(bool on) {
    if (selectionPanel)
        selectionPanel->setColor(on ? selectedColor : unSelectedColor);
}

void RowCellView::OnSelected() {
    if (!_data)
        return;
    if (UserProfile::Instance)
        UserProfile::Instance->SetAvatar(_data->sourceId);
    else
        zb::Prefs::shared().setInt("Avatar", _data->sourceId);
    if (selected)
        selected(*this);
}
