#pragma once
// Dresses the table for the chosen table kind when it starts: its own picture and the one under it show
// sprites[tableNumber] (0 the super table, 1 the other); the other pictures are let go then.
#include "platform/core/component.h"
#include "platform/render/picture.h"

#include <vector>

namespace zb {
class Object;
}

class SetTableTexture : public zb::Component {
public:
    std::vector<zb::PictureHandle> sprites;
    zb::Object* downside = nullptr;

protected:
    void start() override;
};
