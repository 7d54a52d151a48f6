#pragma once
// A dialog with a description text and up to two buttons (confirm, cancel), shown over everything with a
// dark backdrop that takes every touch behind it.
#include "platform/core/component.h"
#include "platform/core/signal.h"

#include <string>

namespace zb {

class Button;
class UiText;
class PopupWindow;

class ModalWindow : public Component {
public:
    UiText* titleText() const { return title_; }
    void setTitleText(UiText* t) { title_ = t; }
    UiText* descriptionTextComponent() const { return description_; }
    void setDescriptionTextComponent(UiText* t) { description_ = t; }
    Button* confirmButton() const { return confirm_; }
    void setConfirmButton(Button* b);
    Button* cancelButton() const { return cancel_; }
    void setCancelButton(Button* b);

    const std::string& descriptionText() const { return descriptionValue_; }
    void setDescriptionText(std::string text);
    void setTitle(std::string text);

    void open();
    void close();
    bool isOpen() const;

    Signal<>& onConfirm() { return onConfirm_; }
    Signal<>& onCancel() { return onCancel_; }
    void onCloned(const CloneMap& map) override;

private:
    PopupWindow* window() const;
    UiText* title_ = nullptr;
    UiText* description_ = nullptr;
    Button* confirm_ = nullptr;
    Button* cancel_ = nullptr;
    Connection confirmClick_, cancelClick_;
    std::string descriptionValue_;
    Signal<> onConfirm_, onCancel_;
};

} // namespace zb
