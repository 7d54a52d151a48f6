#pragma once
// PNG files to and from pictures (art caches, screenshots, tests).
#include "platform/render/picture.h"

#include <optional>
#include <string>

namespace zb {

bool savePng(const Picture& picture, const std::string& path);
std::optional<Picture> loadPng(const std::string& path);

} // namespace zb
