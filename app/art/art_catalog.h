#pragma once
// From a resource path to the drawing that makes it.
#include "app/art/pixmap.h"

#include <optional>
#include <string_view>

namespace zb::art {

// The picture for a path of the set (see art_paths.h), drawn now; nullopt for a path the set lacks.
std::optional<Pixmap> drawArt(std::string_view path);

} // namespace zb::art
