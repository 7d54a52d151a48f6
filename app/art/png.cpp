/*
 * Writes and reads PNG files, leaving only the deflate compression and checksums to zlib. Encoding
 * filters the rows, compresses them as one stream and wraps the result in chunks after the
 * signature; writePng feeds it a pixmap and stores the bytes. Decoding walks the chunks, collects
 * the compressed data, expands it and undoes the row filters from top to bottom, since each row
 * may depend on the one above.
 */
#include "app/art/png.h"

#include "platform/core/paths.h"

#include <array>
#include <cstring>
#include <zlib.h>

namespace zb::art {

namespace {

// PNG stores its integers with the most significant byte first, whatever the machine's own order,
// and get32 reads them back the same way.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(std::uint8_t(v >> s));
}

std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The length counts only the data, while the checksum covers the type and the data, which is why
// start is taken after the length is written. type must have at least four characters.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    put32(out, std::uint32_t(crc));
}

constexpr std::array<std::uint8_t, 8> kSignature{137, 80, 78, 71, 13, 10, 26, 10};

} // namespace

// rgba must hold width * height * 4 bytes. An empty result means that compression failed.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Each row gets the "Sub" filter, which suits smooth artwork well and costs nothing to compute.
    std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // Filter number in front of every row; 1 is Sub, which stores the difference from the same
        // channel one pixel to the left. Differences wrap modulo 256: 10 after 20 is stored as
        // 246, and 246 + 20 wraps back to 10 when read.
        raw.push_back(1);
        const std::uint8_t* row = rgba.data() + rowBytes * std::size_t(y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            raw.push_back(std::uint8_t(row[i] - (i >= 4 ? row[i - 4] : 0)));
    }
    // Worst-case size, so the buffer can't be too small; compress2 then replaces it with the size
    // really used.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const Pixmap& pixmap) {
    auto bytes = encodePng(pixmap.width(), pixmap.height(), pixmap.toRgba8());
    if (bytes.empty())
        return false;
    return paths::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

// width, height and rgba may already have been changed when this returns false, so use them only
// after true.
bool decodePng(const std::vector<std::uint8_t>& file, int& width, int& height,
               std::vector<std::uint8_t>& rgba) {
    if (file.size() < 8 || std::memcmp(file.data(), kSignature.data(), 8) != 0)
        return false;
    std::size_t pos = 8;
    std::vector<std::uint8_t> packed;
    width = height = 0;
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each. Both size
    // checks must come before the type and data are read.
    while (pos + 12 <= file.size()) {
        std::uint32_t len = get32(&file[pos]);
        if (pos + 12 + len > file.size())
            return false;
        const char* type = reinterpret_cast<const char*>(&file[pos + 4]);
        const std::uint8_t* data = &file[pos + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // Bit depth 8, colour type 6 (RGBA) and no interlacing, the one layout the row loop
            // below understands.
            if (len != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0)
                return false;
            width = int(get32(data));
            height = int(get32(data + 4));
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be split over several IDAT chunks at arbitrary places, so
            // the pieces are joined before expanding. Types not handled here are skipped.
            packed.insert(packed.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        pos += 12 + len;
    }
    // Checked before allocating, so a damaged header can't ask for an enormous buffer. Sizes too
    // large for int turn negative and are refused here too.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return false;
    std::size_t rowBytes = std::size_t(width) * 4;
    uLongf rawSize = uLongf((rowBytes + 1) * std::size_t(height));
    std::vector<std::uint8_t> raw(rawSize);
    // The expanded data must fill exactly one filter byte plus rowBytes per row; a shorter or
    // longer stream is refused.
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return false;
    rgba.assign(rowBytes * std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = &raw[(rowBytes + 1) * std::size_t(y)];
        std::uint8_t* row = &rgba[rowBytes * std::size_t(y)];
        const std::uint8_t* up = y > 0 ? row - rowBytes : nullptr;
        std::uint8_t filter = in[0];
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Already decoded neighbours of this byte in the same channel: left, above and above
            // left. Neighbours outside the picture count as 0.
            int a = i >= 4 ? row[i - 4] : 0;
            int b = up ? up[i] : 0;
            int c = (up && i >= 4) ? up[i - 4] : 0;
            int v = in[i + 1];
            switch (filter) {
            case 0:
                break;
            case 1:
                v += a;
                break;
            case 2:
                v += b;
                break;
            case 3:
                // The sum is an int, so 200 and 100 average to 150 without wrapping first.
                v += (a + b) / 2;
                break;
            case 4: {
                // Paeth filter: picks the neighbour closest to a + b - c, with ties going to a,
                // then b. For a = 10, b = 20, c = 12 the estimate is 18, so b is added.
                int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default:
                return false;
            }
            row[i] = std::uint8_t(v);
        }
    }
    return true;
}

} // namespace zb::art
