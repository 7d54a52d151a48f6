// Typing, the caret, password masking, limits, paste and focus.
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_text.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

// A field 360 x 56 centred on (640, 360), the point the tests click to focus it. Text and keys go
// in through the harness's input, followed by frames that let the field take them up.
struct FieldFixture : ::testing::Test {
    UiHarness h;
    InputField* field = nullptr;
    void SetUp() override {
        field = &ui::inputField(*h.canvas, "Field", "Name");
        UiHarness::place(field->object(), {640, 360}, {360, 56});
        h.step();
    }
    void type(const std::string& text) {
        h.input.injectText(text);
        h.step();
    }
    void key(Key k, KeyModifiers m = {}) {
        h.input.injectKeyPress(k, m);
        h.step(2);
    }
};

TEST_F(FieldFixture, ClickFocusesTypingInsertsAtTheCaretAndEditingKeysWork) {
    type("ignored");
    EXPECT_EQ(field->text(), "") << "no typing before focus";
    h.click({640, 360});
    ASSERT_TRUE(field->isFocused());
    std::vector<std::string> changes;
    // Connected after the focusing click, so the list holds only the edits that follow.
    field->onValueChanged().connectForever([&](const std::string& t) { changes.push_back(t); });
    type("helo");
    EXPECT_EQ(field->caretPosition(), 4);
    // Left moves the caret from 4 to 3, between "hel" and "o". The new letter goes in there and
    // pushes the caret back to 4.
    key(Key::Left);
    type("l");
    EXPECT_EQ(field->text(), "hello");
    EXPECT_EQ(field->caretPosition(), 4);
    // Delete removes the letter after the caret, here the "h" at the start; Backspace removes the
    // one before it, here the final "o".
    key(Key::Home);
    key(Key::Delete);
    EXPECT_EQ(field->text(), "ello");
    key(Key::End);
    key(Key::Backspace);
    EXPECT_EQ(field->text(), "ell");
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_EQ(field->textComponent()->text(), "ell");
    EXPECT_FALSE(field->placeholder()->enabled());
    EXPECT_EQ(changes.back(), "ell");
    // Letters, not bytes: the caret steps over a whole Greek letter.
    type("Δ");
    // The Greek letter takes two bytes in UTF-8, so "ellΔ" is four letters but five bytes.
    // Stepping back by one byte would land at 4, not 3.
    key(Key::Left);
    EXPECT_EQ(field->caretPosition(), 3);
    key(Key::Right);
    key(Key::Backspace);
    EXPECT_EQ(field->text(), "ell");
}

TEST_F(FieldFixture, PasswordsAreMaskedAndNeverCopiedOut) {
    field->setContentType(InputContentType::Password);
    h.click({640, 360});
    type("s3cr");
    type("ét");
    EXPECT_EQ(field->text(), "s3crét");
    // Six letters but seven bytes, since é takes two: the mask counts letters, and so does not
    // show a star too many.
    EXPECT_EQ(field->displayText(), "******");
    EXPECT_EQ(field->textComponent()->text(), "******");
    // The clipboard is filled first so that any copy, even of the masked text, would replace
    // "before" and be noticed.
    h.input.setClipboardText("before");
    key(Key::C, {.control = true});
    EXPECT_EQ(h.input.clipboardText(), "before");
    field->setAsteriskChar(U'•');
    EXPECT_EQ(field->displayText(), "••••••");
}

TEST_F(FieldFixture, PasteTakesTheFirstLineWithinTheLimit) {
    field->setCharacterLimit(8);
    h.click({640, 360});
    h.input.setClipboardText("player@example.com\nsecond line");
    // The line feed ends the pasted part and the limit of 8 then cuts it to "player@e".
    key(Key::V, {.control = true});
    EXPECT_EQ(field->text(), "player@e");
    type("xyz");
    EXPECT_EQ(field->text(), "player@e") << "the limit holds for typing too";
}

TEST_F(FieldFixture, ContentTypesFilterLetters) {
    struct Case {
        InputContentType type;
        const char* typed;
        const char* kept;
    };
    // An integer keeps a minus only at the front, so the last one goes along with the letter. A
    // PIN keeps digits alone, an e-mail address loses its space, and even Standard drops the tab.
    for (Case c :
         {Case{InputContentType::IntegerNumber, "-12a3-", "-123"},
          Case{InputContentType::Pin, "12-34", "1234"}, Case{InputContentType::EmailAddress, "a b@c", "ab@c"},
          Case{InputContentType::Standard, "a\tb", "ab"}}) {
        // The text is emptied before the type changes, so no case starts with letters kept by the
        // one before. The calls go straight to the field, without input events or frames.
        field->setText("");
        field->setContentType(c.type);
        field->activate();
        field->insert(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
}

TEST_F(FieldFixture, CaretBlinksAndFollowsTheText) {
    h.click({640, 360});
    Image* caret = field->caretImage();
    EXPECT_TRUE(field->caretVisible());
    float x0 = RectTransform::of(caret->object()).screenRect().x;
    type("WWW");
    float x1 = RectTransform::of(caret->object()).screenRect().x;
    EXPECT_GT(x1, x0 + 20) << "the caret moves past the typed letters";
    // Half a blink period later it is off (1.7 blinks a second: off from 0.29 s to 0.59 s).
    h.step(24);
    EXPECT_FALSE(field->caretVisible());
    EXPECT_FALSE(caret->enabled());
    h.step(14);
    EXPECT_TRUE(field->caretVisible());
    // Return ends the edit and reports it.
    std::string ended;
    field->onEndEdit().connectForever([&](const std::string& t) { ended = t; });
    key(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "WWW");
    // The caret was showing just before Return, so ending the edit is what hides it, not the
    // blink.
    EXPECT_FALSE(caret->enabled());
}

TEST_F(FieldFixture, APressElsewhereEndsTheEdit) {
    h.click({640, 360});
    ASSERT_TRUE(field->isFocused());
    // The field spans x 460 to 820 and y 332 to 388, so this press is well outside it.
    h.click({100, 100});
    EXPECT_FALSE(field->isFocused());
    // The same click that gave focus at the start must now do nothing.
    field->setInteractable(false);
    h.click({640, 360});
    EXPECT_FALSE(field->isFocused());
}

} // namespace
} // namespace zb::test
