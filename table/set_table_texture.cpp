/*
 * Picks one sprite by table number at start, shows it on this object and on the optional one
 * below, and empties the other slots.
 */
#include "table/set_table_texture.h"

#include "game/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"

void SetTableTexture::start() {
    int n = GameManager::Instance().tableNumber;
    // With two sprites, numbers 0 and 1 pass; -1 or 2 is logged and leaves both pictures and the
    // list as they were.
    if (n < 0 || std::size_t(n) >= sprites.size()) {
        zb::log::error("SetTableTexture: no table picture " + std::to_string(n));
        return;
    }
    if (auto* own = object().getComponent<zb::SpriteRenderer>())
        own->setPicture(sprites[std::size_t(n)]);
    if (downside)
        if (auto* under = downside->getComponent<zb::SpriteRenderer>())
            under->setPicture(sprites[std::size_t(n)]);
    // Dressed once: the other kind's picture (megabytes) is not kept.
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (i != std::size_t(n))
            sprites[i] = nullptr;
}
