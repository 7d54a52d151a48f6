#pragma once
// Installed fonts: finding a face's file through fontconfig, and drawing a line of text with a face
// chosen by the caller (pictures made at start-up use faces the interface text does not).
#include "platform/render/picture.h"

#include <memory>
#include <string>
#include <string_view>

namespace zb {

struct FontFile {
    std::string path; // empty when nothing matched
    int index = 0;    // face in a collection (.ttc)
    bool found() const { return !path.empty(); }
};

struct FontQuery {
    std::string family;
    bool bold = false;
    char32_t mustCover = 0; // when set, only a font that has this character matches
    std::string language;   // steers the choice between faces of one collection ("ja")
};

// The installed font that best matches the query; not found when none does.
FontFile findFont(const FontQuery& query);
// Lets go of the font configuration (megabytes of patterns and charsets) until the next findFont, which
// loads it again. Call when the lookups of a screen are done.
void releaseFontLookup();

// One font file opened at a pixel size.
class FontFace {
public:
    // Nothing when the file cannot be opened (the reason is logged).
    static std::unique_ptr<FontFace> open(const FontFile& file, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // One line drawn white on clear with light hinting; an empty picture for blank text or on failure.
    Picture renderLine(std::string_view utf8) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace zb
