/*
 * Colours whichever pictures a button has: a sprite, an interface image or both; a null button or
 * missing picture is skipped.
 */
#include "table/power/menu_color_controller.h"

#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"

void MenuColorController::Paint(zb::Object* button, zb::Color color) const {
    if (!button)
        return;
    if (auto* sprite = button->getComponent<zb::SpriteRenderer>())
        sprite->setColor(color);
    if (auto* image = button->getComponent<zb::Image>())
        image->setColor(color);
}
