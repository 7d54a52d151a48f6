#pragma once
// A text label handed to a back-end operation. The answer can arrive after the label's scene is gone,
// so the reference forgets the label when the engine destroys it.
#include <memory>
#include <string>

namespace zb {
class UiText;
}

namespace zb::online {

class LabelRef {
public:
    LabelRef() = default;
    explicit LabelRef(UiText* label);
    // Shows `text` if there is a label and it still exists.
    void show(const std::string& text) const;
    bool alive() const { return slot_ && *slot_; }

private:
    std::shared_ptr<UiText*> slot_;
};

} // namespace zb::online
