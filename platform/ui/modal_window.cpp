/*
 * Runs a dialog by passing open, close and isOpen to the PopupWindow on the same object, or by
 * switching the object on and off when there is none. Each button invokes its signal first and
 * closes the dialog afterwards.
 */
#include "platform/ui/modal_window.h"

#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/ui_text.h"

namespace zb {

PopupWindow* ModalWindow::window() const {
    return object().getComponent<PopupWindow>();
}

void ModalWindow::setConfirmButton(Button* b) {
    confirm_ = b;
    if (b)
        confirmClick_ = b->onClick().connect([this] {
            onConfirm_.invoke();
            close();
        });
}

void ModalWindow::setCancelButton(Button* b) {
    cancel_ = b;
    if (b)
        cancelClick_ = b->onClick().connect([this] {
            onCancel_.invoke();
            close();
        });
}

// The text is kept even without a text component, so descriptionText() can return it; setTitle
// keeps no such copy.
void ModalWindow::setDescriptionText(std::string text) {
    descriptionValue_ = std::move(text);
    if (description_)
        description_->setText(descriptionValue_);
}

void ModalWindow::setTitle(std::string text) {
    if (title_)
        title_->setText(std::move(text));
}

void ModalWindow::open() {
    if (PopupWindow* w = window())
        w->show();
    else
        object().setActive(true);
}

void ModalWindow::close() {
    if (PopupWindow* w = window())
        w->close();
    else
        object().setActive(false);
}

bool ModalWindow::isOpen() const {
    if (PopupWindow* w = window())
        return w->isShowing();
    // Without a PopupWindow, a dialog under an inactive parent counts as closed.
    return object().activeInHierarchy();
}

void ModalWindow::onCloned(const CloneMap& map) {
    title_ = map.remap(title_);
    description_ = map.remap(description_);
    // The copy's buttons get this copy's handlers (the template's listeners are not copied).
    setConfirmButton(map.remap(confirm_));
    // Until remapped, cancel_ still points at the template's button.
    setCancelButton(map.remap(cancel_));
}

} // namespace zb
