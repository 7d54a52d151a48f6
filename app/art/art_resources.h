#pragma once
// Hooks the art set into the picture resources: each path is drawn the first time it is loaded, and
// Resources keeps it from then on. Drawn pictures can also be kept on disk in the user's cache folder,
// keyed by a hash of the art code, so later starts only read PNG files.
#include "app/art/pixmap.h"
#include "platform/render/picture.h"

#include <string>

namespace zb::art {

struct ArtOptions {
    bool diskCache = true;
    // Folder of the disk cache; empty: "<cache folder>/art-<version>".
    std::string cacheFolder;
};

// Registers a provider for each folder of the set ("Cards_Image/", "Cues/", "Avatars/", ...).
void registerArt(const ArtOptions& options = {});
void unregisterArt();
// Changes whenever the art code changes (a stale disk cache is never read).
const std::string& artVersion();

Picture toPicture(const Pixmap& pixmap);

} // namespace zb::art
