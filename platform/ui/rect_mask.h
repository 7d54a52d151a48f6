#pragma once
// Clips everything below it to its rectangle (list views, scrolling panels); hidden parts do not take
// touches either.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <optional>

namespace zb {

class Object;

class RectMask : public Component {
public:
    // The screen rectangle every mask above `object` leaves visible; nullopt when none clips it.
    static std::optional<Rect> clipFor(const Object& object);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace zb
