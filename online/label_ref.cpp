/*
 * Keeps a label pointer in a shared slot that is set to null when the engine destroys the label,
 * so a late answer finds no label instead of a dangling pointer.
 */
#include "online/label_ref.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_text.h"

#include <vector>

namespace zb::online {
namespace {

// Clears the references of labels the engine destroys.
class LabelWatch : public EngineSystem {
public:
    void add(const std::shared_ptr<UiText*>& slot) {
        // Drops slots no LabelRef holds any more, so the list does not grow with every operation.
        std::erase_if(slots_, [](const auto& w) { return w.expired(); });
        slots_.push_back(slot);
    }
    void componentDestroyed(Component& c) override {
        for (auto& w : slots_)
            if (auto slot = w.lock(); slot && *slot == &c)
                *slot = nullptr;
    }

private:
    std::vector<std::weak_ptr<UiText*>> slots_;
};

LabelWatch& watch() {
    static LabelWatch w;
    return w;
}

} // namespace

LabelRef::LabelRef(UiText* label) {
    if (!label)
        return;
    slot_ = std::make_shared<UiText*>(label);
    Engine& engine = label->engine();
    // One watch serves all labels, so it is registered only if the engine lacks it.
    if (!engine.system<LabelWatch>())
        engine.addSystem(watch());
    watch().add(slot_);
}

void LabelRef::show(const std::string& text) const {
    if (alive())
        (*slot_)->setText(text);
}

} // namespace zb::online
