#pragma once
// Hooks the art set into the picture resources: each path is drawn the first time it is loaded, and
// Resources keeps it from then on. Drawn pictures can also be kept on disk in the user's cache folder,
// keyed by a hash of the art code, so later starts only read PNG files.
#include "app/art/pixmap.h"
#include "platform/render/picture.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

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

// Loads those of `paths` that the disk cache keeps (reading files only, so any thread may call it) and
// returns what holds them: a scene's preparation, decoded ahead of its build. Pictures not kept yet are
// left for the build to draw on the main thread.
std::shared_ptr<const void> loadKeptPictures(const std::vector<std::string>& paths);

// Notes, while it is open, the pictures a scene's build on this thread loads, and keeps their list in the
// disk cache when it closes (the union of every build's), so the next start can prepare them ahead of the
// build: recordedPictures(scene) reads that list (empty without a disk cache or before a first build).
class ScenePictures {
public:
    explicit ScenePictures(std::string scene);
    ~ScenePictures();
    ScenePictures(const ScenePictures&) = delete;
    ScenePictures& operator=(const ScenePictures&) = delete;

private:
    std::string scene_;
    std::set<std::string> loaded_;
    std::set<std::string>* outer_;
};
std::vector<std::string> recordedPictures(const std::string& scene);

} // namespace zb::art
