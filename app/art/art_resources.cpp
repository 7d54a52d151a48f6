/*
 * Connects the drawings to Resources and keeps them as PNG files on disk. A load reaches the
 * provider, which tries the cached file first, and otherwise draws the picture and writes the file
 * for the next time. ScenePictures notes which paths a scene's build asks for, recordedPictures
 * reads that list back, and loadKeptPictures uses such a list to decode the files ahead of the
 * build. The cache folder is shared state behind a mutex and is set by registerArt, so before that
 * call, or without a disk cache, no list is read or written.
 */
#include "app/art/art_resources.h"

#include "app/art/art_catalog.h"
#include "app/art/art_paths.h"
#include "app/art/png.h"
#include "app/art/ui_kit_art.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/resources.h"
#include "platform/ui/image.h"

#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <string_view>

#ifndef ZEMBRO_ART_HASH
// Stands in when the build passes no hash; the default cache folder is then "art-dev".
#define ZEMBRO_ART_HASH "dev"
#endif

namespace zb::art {

namespace {

// The disk cache's folder once registered (empty: none); read by preparations on other threads.
std::shared_ptr<const std::string>& keptFolder() {
    // Starts as a pointer to an empty string, never null, so readers can dereference it without a
    // test.
    static std::shared_ptr<const std::string> folder = std::make_shared<const std::string>();
    return folder;
}
std::mutex gKeptFolderMutex;

std::string fileOf(const std::string& cacheFolder, std::string_view path) {
    // Paths are our own names, but they come from callers: only plain names reach the file system.
    bool safe = path.find("..") == std::string_view::npos && path.find('\\') == std::string_view::npos;
    // An empty result means that this path has no cache file. Otherwise "UI/round12" in folder F
    // becomes F/UI/round12.png, so the cache repeats the folders of the set.
    return cacheFolder.empty() || !safe ? std::string() : cacheFolder + "/" + std::string(path) + ".png";
}

// Used both to register and to remove the providers. A folder that drawArt learns must be added
// here too, or Resources gets no provider for it from this code.
const char* const kFolders[] = {"Cards_Image/", "Cards_Back/", "Balls/",  "Tables/", "Cues/", "Avatars/",
                                "Icons/",       "Fouls/",      "Badges/", "UI/",     "Menus/"};

std::optional<Picture> fromCache(const std::string& file) {
    std::string bytes;
    if (!paths::readFile(file, bytes))
        return std::nullopt;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // A file that does not decode counts as not cached, so the provider draws the picture again
    // and overwrites it.
    if (!decodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), w, h, rgba))
        return std::nullopt;
    return Picture(w, h, std::move(rgba));
}

// The pictures a scene's build on this thread loads, while a ScenePictures record is open.
thread_local std::set<std::string>* tRecording = nullptr;

std::string listFileOf(const std::string& scene) {
    std::shared_ptr<const std::string> folder;
    {
        // Only the pointer is copied under the lock. The copy keeps the old string alive if
        // registerArt or unregisterArt swaps in another meanwhile.
        std::lock_guard lock(gKeptFolderMutex);
        folder = keptFolder();
    }
    bool plain =
        !scene.empty() && scene.find('/') == std::string::npos && scene.find("..") == std::string::npos;
    // The list lives inside the versioned cache folder, as scenes/3.Solo.txt for the scene
    // "3.Solo", so it disappears together with the pictures it names. A scene name that could lead
    // to another folder gets no list.
    return folder->empty() || !plain ? std::string() : *folder + "/scenes/" + scene + ".txt";
}

// The lambda holds its own copy of the folder, so a running load needs no lock and is not touched
// by a later change of keptFolder.
PictureProvider provider(std::string cacheFolder) {
    return [cacheFolder](std::string_view path) -> std::optional<Picture> {
        // Noted before the cache is tried, so the list holds cached and freshly drawn pictures
        // alike.
        if (tRecording)
            tRecording->insert(std::string(path));
        std::string file = fileOf(cacheFolder, path);
        if (!file.empty())
            if (auto cached = fromCache(file))
                return cached;
        auto drawn = drawArt(path);
        if (!drawn)
            return std::nullopt;
        Picture picture = toPicture(*drawn);
        if (!file.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
            auto png = encodePng(picture.width, picture.height, picture.pixels);
            // A failed write is only logged: the picture is already in memory and is returned, and
            // a later load can try to store it again.
            if (ec || png.empty() || !paths::writeFileAtomically(file, std::string(png.begin(), png.end())))
                log::info("art: cannot keep " + std::string(path) + " in the disk cache");
        }
        return picture;
    };
}

// Pictures drawn by older versions of the art code are never read again: drop their folders.
void pruneOldCaches(const std::string& keep) {
    std::error_code ec;
    // With the error code a missing cache folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(paths::cacheDir(), ec)) {
        std::string name = entry.path().filename().string();
        // The comparison is on text, so keep has to be spelled as registerArt builds it, from
        // cacheDir() and "/art-". Entries without the "art-" prefix are left alone.
        if (entry.is_directory(ec) && name.starts_with("art-") && entry.path().string() != keep)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

} // namespace

const std::string& artVersion() {
    static const std::string version = ZEMBRO_ART_HASH;
    return version;
}

Picture toPicture(const Pixmap& pixmap) {
    return Picture(pixmap.width(), pixmap.height(), pixmap.toRgba8());
}

void registerArt(const ArtOptions& options) {
    std::string folder;
    // Without a disk cache folder stays empty, which makes fileOf return no file, and each
    // provider call then draws.
    if (options.diskCache) {
        folder =
            options.cacheFolder.empty() ? paths::cacheDir() + "/art-" + artVersion() : options.cacheFolder;
        // Old folders are dropped only in the default place; a folder chosen by the caller is
        // never a reason to delete others.
        if (options.cacheFolder.empty())
            pruneOldCaches(folder);
    }
    for (const char* prefix : kFolders)
        Resources::registerProvider(prefix, provider(folder));
    {
        std::lock_guard lock(gKeptFolderMutex);
        keptFolder() = std::make_shared<const std::string>(folder);
    }
    // Plain rounded panels, pills and fields take their corners from the art set.
    Image::setRoundedCornerSource([](int radius) {
        // Radii above the limit have no drawing in the catalog, so they get an empty handle
        // without a load.
        return radius <= kMaxRoundedRadius ? Resources::load(roundedCornersPath(radius)) : PictureHandle();
    });
}

std::shared_ptr<const void> loadKeptPictures(const std::vector<std::string>& paths) {
    std::shared_ptr<const std::string> folder;
    {
        std::lock_guard lock(gKeptFolderMutex);
        folder = keptFolder();
    }
    std::vector<std::string> kept;
    std::error_code ec;
    for (const std::string& path : paths) {
        std::string file = fileOf(*folder, path);
        // Paths without a file are dropped here, since loading them would make the provider draw
        // them on a worker thread.
        if (!file.empty() && std::filesystem::is_regular_file(file, ec))
            kept.push_back(path);
    }
    // Decoding is most of the work: a few threads share it, each taking every n-th picture.
    const std::size_t threads = std::min<std::size_t>(kept.size(), 3);
    std::vector<std::future<std::vector<PictureHandle>>> parts;
    // With 7 kept pictures the threads take 0, 3, 6 then 1, 4 then 2, 5. With none kept no thread
    // starts and the result is an empty but non-null holder. The workers refer to kept, which
    // stays alive because each future is waited for before the function returns.
    for (std::size_t t = 0; t < threads; ++t)
        parts.push_back(std::async(std::launch::async, [&kept, t, threads] {
            std::vector<PictureHandle> part;
            for (std::size_t i = t; i < kept.size(); i += threads)
                if (PictureHandle picture = Resources::load(kept[i]))
                    part.push_back(std::move(picture));
            return part;
        }));
    auto held = std::make_shared<std::vector<PictureHandle>>();
    for (auto& part : parts)
        for (auto& picture : part.get())
            held->push_back(std::move(picture));
    return held;
}

// Remembers the record that was open before, so records can nest. tRecording belongs to the thread
// and points into this object: it must be closed on the thread that opened it, inner records
// first.
ScenePictures::ScenePictures(std::string scene) : scene_(std::move(scene)), outer_(tRecording) {
    tRecording = &loaded_;
}

ScenePictures::~ScenePictures() {
    tRecording = outer_;
    // What an inner record saw also counts for the one around it.
    if (outer_)
        outer_->insert(loaded_.begin(), loaded_.end());
    std::string file = listFileOf(scene_);
    if (file.empty() || loaded_.empty())
        return;
    // The list keeps what every build of the scene loaded (a build may find some pictures still held).
    std::vector<std::string> before = recordedPictures(scene_);
    std::set<std::string> all(before.begin(), before.end());
    all.insert(loaded_.begin(), loaded_.end());
    // The set only adds to the old list, so equal sizes mean nothing new and the file is left as
    // it is. With a, b on disk and b, c loaded the sizes are 3 and 2, and the list is rewritten.
    if (all.size() == before.size())
        return;
    std::string text;
    for (const auto& path : all)
        text += path + "\n";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec || !paths::writeFileAtomically(file, text))
        log::info("art: cannot keep the picture list of " + scene_);
}

// A missing or unreadable list gives an empty result. Blank lines are skipped, and a last line
// without a newline still counts.
std::vector<std::string> recordedPictures(const std::string& scene) {
    std::vector<std::string> out;
    std::string file = listFileOf(scene), text;
    if (file.empty() || !paths::readFile(file, text))
        return out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (end > at)
            out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void unregisterArt() {
    {
        std::lock_guard lock(gKeptFolderMutex);
        // With the folder emptied, a ScenePictures that closes later finds no list file and writes
        // nothing.
        keptFolder() = std::make_shared<const std::string>();
    }
    Image::setRoundedCornerSource({});
    for (const char* prefix : kFolders)
        Resources::removeProvider(prefix);
}

} // namespace zb::art
