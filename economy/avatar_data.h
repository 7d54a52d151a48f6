#pragma once
// One avatar of the avatar grid: its number, caption, picture and whether it is highlighted.
#include "platform/core/signal.h"
#include "platform/render/picture.h"

#include <cstdint>
#include <string>

class AvatarData {
public:
    std::int32_t sourceId = 0; // 1 to 20
    std::string someText;
    zb::PictureHandle AvatarSprite;
    zb::Signal<bool> selectedChanged;

    bool Selected() const { return _selected; }
    // A different value is stored and announced; the same value does nothing.
    void Selected(bool on) {
        if (on == _selected)
            return;
        _selected = on;
        selectedChanged.invoke(on);
    }

private:
    bool _selected = false;
};
