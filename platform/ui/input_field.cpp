/*
 * Edits one line of text from keys, typed characters and the clipboard. Each frame update() ends
 * the edit if focus should be lost, handles key presses, then inserts typed text; insertions and
 * setText() are filtered by accepts() and the character limit. text_ is UTF-8, while the caret and
 * the limit count code points, so edits decode, change and encode again. refresh() brings the
 * text, placeholder and caret widgets in line with that state.
 */
#include "platform/ui/input_field.h"

#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/render/text.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/utf8.h"

#include <cmath>

namespace zb {

InputSystem* InputField::input() const {
    return engine().system<InputSystem>();
}

// `position` is the index the character would take, which is how a minus sign is allowed only at
// the front of a number.
bool InputField::accepts(char32_t c, int position) const {
    if (c < 0x20 || c == 0x7F)
        return false; // control characters, including new lines: this is a one-line field
    switch (contentType_) {
    case InputContentType::IntegerNumber:
        return (c >= U'0' && c <= U'9') || (c == U'-' && position == 0);
    case InputContentType::Pin:
        return c >= U'0' && c <= U'9';
    case InputContentType::EmailAddress:
        return c != U' ';
    default:
        return true;
    }
}

// Positions count kept characters only: "a-12" in an integer field drops the letter, finds the
// minus at 0 and becomes "-12". The callback runs only if the filtered text differs from the old
// one.
void InputField::setText(std::string text, bool notify) {
    std::u32string in = utf8::decode(text), kept;
    for (char32_t c : in) {
        if (limit_ > 0 && int(kept.size()) >= limit_)
            break;
        if (accepts(c, int(kept.size())))
            kept.push_back(c);
    }
    std::string out = utf8::encode(kept);
    caret_ = int(kept.size());
    if (out == text_) {
        // The text is the same, but the caret has moved to its end.
        refresh();
        return;
    }
    text_ = std::move(out);
    refresh();
    if (notify)
        onValueChanged_.invoke(text_);
}

void InputField::setContentType(InputContentType t) {
    contentType_ = t;
    // Filters the present text again under the new rule, without notifying.
    setText(text_, false);
}

void InputField::setCharacterLimit(int limit) {
    // Zero means no limit, and negative values become zero.
    limit_ = std::max(0, limit);
    setText(text_, false);
}

void InputField::setAsteriskChar(char32_t c) {
    asterisk_ = c;
    refresh();
}

std::string InputField::displayText() const {
    if (contentType_ != InputContentType::Password && contentType_ != InputContentType::Pin)
        return text_;
    // One mask character per code point, not per byte, so caret positions fit the masked text too.
    return utf8::encode(std::u32string(utf8::decode(text_).size(), asterisk_));
}

void InputField::setCaretPosition(int position) {
    caret_ = std::clamp(position, 0, int(utf8::decode(text_).size()));
    refresh();
}

void InputField::activate() {
    if (focused_ || !isInteractable())
        return;
    focused_ = true;
    // Restarts the blink, so the caret is lit as soon as the field gains focus.
    focusTime_ = engine().time().realTime;
    caret_ = int(utf8::decode(text_).size());
    if (auto* in = input())
        in->setTextInputActive(true);
    refresh();
}

void InputField::deactivate() {
    if (!focused_)
        return;
    // Cleared before the callback, so a deactivate() from inside it returns at once and the end is
    // reported once per edit.
    focused_ = false;
    if (auto* in = input())
        in->setTextInputActive(false);
    refresh();
    onEndEdit_.invoke(text_);
}

bool InputField::caretVisible() const {
    if (!focused_)
        return false;
    if (blinkRate_ <= 0)
        return true;
    // Lit for the first half of each period: at a rate of 2 the period is 0.5 s, with the caret on
    // for 0.25 s.
    double period = 1.0 / blinkRate_;
    double t = std::fmod(engine().time().realTime - focusTime_, period);
    return t < period / 2;
}

void InputField::setTextComponent(UiText* t) {
    textComponent_ = t;
    refresh();
}

void InputField::setPlaceholder(UiText* t) {
    placeholder_ = t;
    refresh();
}

void InputField::setCaretImage(Image* i) {
    caretImage_ = i;
    refresh();
}

// Widgets are refreshed first, so listeners find them showing the new text.
void InputField::changed() {
    refresh();
    onValueChanged_.invoke(text_);
}

void InputField::insert(std::string_view utf8Text) {
    std::u32string cur = utf8::decode(text_);
    int pos = std::clamp(caret_, 0, int(cur.size()));
    bool any = false;
    // Characters go in one by one until the limit: "345" put at caret 1 of "12" with a limit of 3
    // gives "132" and caret 2. Refused characters are skipped without ending the insertion.
    for (char32_t c : utf8::decode(utf8Text)) {
        if (limit_ > 0 && int(cur.size()) >= limit_)
            break;
        if (!accepts(c, pos))
            continue;
        cur.insert(cur.begin() + pos, c);
        ++pos;
        any = true;
    }
    if (!any)
        return;
    text_ = utf8::encode(cur);
    caret_ = pos;
    focusTime_ = engine().time().realTime; // the caret stays lit while typing
    changed();
}

void InputField::backspace() {
    std::u32string cur = utf8::decode(text_);
    if (caret_ <= 0 || cur.empty())
        return;
    int pos = std::min(caret_, int(cur.size()));
    cur.erase(cur.begin() + (pos - 1));
    text_ = utf8::encode(cur);
    caret_ = pos - 1;
    changed();
}

// Removes the character after the caret, so the caret index stays as it is.
void InputField::deleteForward() {
    std::u32string cur = utf8::decode(text_);
    if (caret_ >= int(cur.size()))
        return;
    cur.erase(cur.begin() + caret_);
    text_ = utf8::encode(cur);
    changed();
}

void InputField::paste() {
    if (auto* in = input()) {
        // One line only: the clipboard's first line.
        std::string clip = in->clipboardText();
        // Without the cut, accepts() would drop the line breaks and run the lines together.
        if (auto nl = clip.find_first_of("\r\n"); nl != std::string::npos)
            clip.resize(nl);
        insert(clip);
    }
}

void InputField::onClicked(const PointerEvent&) {
    activate();
}

void InputField::onDisable() {
    // Ends a running edit, so a field disabled while focused still reports onEndEdit.
    deactivate();
    Selectable::onDisable();
}

void InputField::update() {
    Selectable::update();
    // The field may have stopped being interactable in the middle of an edit.
    if (focused_ && !isInteractable())
        deactivate();
    InputSystem* in = input();
    if (focused_ && in) {
        // A press anywhere else ends the edit.
        if (in->getMouseButtonDown(0) && in->pressedObject() != &object())
            deactivate();
    }
    if (focused_ && in) {
        for (const KeyPress& k : in->keyPresses()) {
            // Return, or a listener called by an earlier key, may have ended the edit; the
            // remaining keys are then ignored.
            if (!focused_)
                break;
            int length = int(utf8::decode(text_).size());
            switch (k.key) {
            case Key::Backspace:
                backspace();
                break;
            case Key::Delete:
                deleteForward();
                break;
            case Key::Left:
                // Stepping past either end is harmless, as setCaretPosition() clamps.
                setCaretPosition(caret_ - 1);
                break;
            case Key::Right:
                setCaretPosition(caret_ + 1);
                break;
            case Key::Home:
                setCaretPosition(0);
                break;
            case Key::End:
                setCaretPosition(length);
                break;
            case Key::Return:
                // Submit is raised while the field is still focused, and onEndEdit follows from
                // deactivate().
                onSubmit_.invoke(text_);
                deactivate();
                break;
            case Key::V:
                if (k.modifiers.control)
                    paste();
                break;
            case Key::C:
                // Copying out of a password field would leak it.
                if (k.modifiers.control && contentType_ != InputContentType::Password &&
                    contentType_ != InputContentType::Pin)
                    in->setClipboardText(text_);
                break;
            default:
                break;
            }
        }
        // Focus is checked again, so text typed in the frame that ended the edit is dropped.
        if (focused_ && !in->textTyped().empty())
            insert(in->textTyped());
    }
    bool shown = caretVisible();
    // Refreshes only when the blink flips, not every frame.
    if (shown != lastCaretShown_)
        refresh();
}

void InputField::refresh() {
    std::string shown = displayText();
    if (textComponent_)
        textComponent_->setText(shown);
    if (placeholder_)
        placeholder_->setEnabled(text_.empty() && !focused_);
    // Remembered for update(), which compares it with the next blink state.
    lastCaretShown_ = object().activeInHierarchy() && caretVisible();
    if (caretImage_) {
        caretImage_->setEnabled(lastCaretShown_);
        if (lastCaretShown_ && textComponent_) {
            // The caret sits after the letters before it, measured as the text component draws them.
            std::u32string letters = utf8::decode(shown);
            std::string before =
                utf8::encode(std::u32string_view(letters).substr(0, std::size_t(std::max(0, caret_))));
            float x = TextEngine::shared().measure(before, textComponent_->style()).x;
            RectTransform& textRect = textComponent_->rectTransform();
            RectTransform& caretRect = caretImage_->rectTransform();
            textRect.anchoredPosition(); // brings the text's layout up to date
            float textLeft = textRect.object().localPosition().x + textRect.rect().x;
            Vec2 at = caretRect.anchoredPosition();
            // Offset between the caret's local and anchored x, needed because only the anchored
            // one is set. With textLeft 20, measured width 30 and reference -10, the anchored x is
            // 61, which is local x 51: one unit past the letters. Text and caret positions are
            // taken to be in the same parent's space.
            float reference = caretRect.object().localPosition().x - at.x;
            caretRect.setAnchoredPosition({textLeft + x + 1 - reference, at.y});
        }
    }
}

// Points the copy at its own widgets; otherwise it would go on driving those of the field it was
// cloned from.
void InputField::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    textComponent_ = map.remap(textComponent_);
    placeholder_ = map.remap(placeholder_);
    caretImage_ = map.remap(caretImage_);
}

} // namespace zb
