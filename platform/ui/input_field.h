#pragma once
// A one-line text entry: a click gives it the keyboard, typed text goes in at the caret, Backspace,
// Delete, the arrows, Home and End edit, Ctrl+V pastes from the clipboard, Return ends the edit. Password
// fields show one mask character per letter and never copy their text out. A click elsewhere ends the edit.
#include "platform/core/signal.h"
#include "platform/ui/selectable.h"

#include <string>

namespace zb {

class UiText;
class Image;
class InputSystem;

enum class InputContentType { Standard, Password, EmailAddress, IntegerNumber, Pin };

class InputField : public Selectable {
public:
    const std::string& text() const { return text_; }
    // Sets the text (cut to the character limit and the content type); the caret goes to the end.
    void setText(std::string text, bool notify = true);
    InputContentType contentType() const { return contentType_; }
    void setContentType(InputContentType t);
    // Letters (code points) at most; 0 for no limit.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);
    char32_t asteriskChar() const { return asterisk_; }
    void setAsteriskChar(char32_t c);

    // What the text component shows: the text, or the mask for passwords.
    std::string displayText() const;
    // The caret, in letters from the start.
    int caretPosition() const { return caret_; }
    void setCaretPosition(int position);
    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();
    // Is the caret drawn at this moment (it blinks while focused)?
    bool caretVisible() const;
    float caretBlinkRate() const { return blinkRate_; }
    void setCaretBlinkRate(float perSecond) { blinkRate_ = perSecond; }

    UiText* textComponent() const { return textComponent_; }
    void setTextComponent(UiText* t);
    UiText* placeholder() const { return placeholder_; }
    void setPlaceholder(UiText* t);
    Image* caretImage() const { return caretImage_; }
    void setCaretImage(Image* i);

    Signal<const std::string&>& onValueChanged() { return onValueChanged_; }
    Signal<const std::string&>& onEndEdit() { return onEndEdit_; }
    Signal<const std::string&>& onSubmit() { return onSubmit_; }

    // Editing operations (the keyboard handling uses them; tests and scripts may too).
    void insert(std::string_view utf8);
    void backspace();
    void deleteForward();
    void paste();

    void onCloned(const CloneMap& map) override;

protected:
    void onClicked(const PointerEvent&) override;
    void update() override;
    void onDisable() override;

private:
    bool accepts(char32_t c, int position) const;
    void changed();
    void refresh();
    InputSystem* input() const;

    std::string text_;
    InputContentType contentType_ = InputContentType::Standard;
    int limit_ = 0;
    char32_t asterisk_ = U'*';
    int caret_ = 0;
    bool focused_ = false;
    float blinkRate_ = 1.7f;
    double focusTime_ = 0;
    bool lastCaretShown_ = false;
    UiText* textComponent_ = nullptr;
    UiText* placeholder_ = nullptr;
    Image* caretImage_ = nullptr;
    Signal<const std::string&> onValueChanged_, onEndEdit_, onSubmit_;
};

} // namespace zb
