#pragma once
// PNG files of generated pictures (contact sheets, the on-disk art cache) without any image library.
#include "app/art/pixmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zb::art {

// Encodes straight-alpha RGBA8 rows as a PNG file image.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
bool writePng(const std::string& path, const Pixmap& pixmap);
// Reads back what encodePng wrote (8-bit RGBA, non-interlaced); false for anything else.
bool decodePng(const std::vector<std::uint8_t>& file, int& width, int& height,
               std::vector<std::uint8_t>& rgba);

} // namespace zb::art
