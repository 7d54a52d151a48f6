#pragma once
// Pictures by resource path ("Cards_Image/1diamonds", "Cues/Standard/cue3", "Avatars/avatar7", ...).
// Pictures come from providers registered under a path prefix (the longest matching prefix wins; the
// provider gets the whole path). A loaded picture is cached until clearCache() or, once nothing else holds
// it, releaseUnused(); a missing one gives an empty handle and one log line per path.
#include "platform/render/picture.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

using PictureProvider = std::function<std::optional<Picture>(std::string_view path)>;

class Resources {
public:
    // `prefix` such as "Cards_Image/"; an empty prefix is the fallback for every path.
    static void registerProvider(std::string prefix, PictureProvider provider);
    static void removeProvider(std::string_view prefix);
    // Puts a picture under a path directly (replaces a cached one).
    static void add(std::string path, Picture picture);
    static PictureHandle load(std::string_view path);
    // True when a provider knows the path (loads and caches it; logs nothing when missing).
    static bool exists(std::string_view path);
    // Forgets cached pictures (handles already given out stay valid); providers stay registered.
    static void clearCache();
    // Forgets the provided pictures nobody else holds (a provider can make them again); pictures put in
    // with add() stay. Returns the bytes of pixels let go.
    static std::size_t releaseUnused();
    // Forgets providers and cached pictures (tests).
    static void reset();
};

} // namespace zb
