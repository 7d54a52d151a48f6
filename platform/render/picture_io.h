#pragma once
// PNG files to and from pictures (art caches, screenshots, tests).
#include "platform/render/picture.h"

#include <optional>
#include <string>

namespace zb {

[[nodiscard]] bool savePng(const Picture& picture, const std::string& path);
[[nodiscard]] std::optional<Picture> loadPng(const std::string& path);

} // namespace zb
