#include "platform/render/resources.h"

#include "platform/core/log.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace zb {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, PictureProvider, std::less<>> providers;
    std::unordered_map<std::string, PictureHandle> cache;
    std::unordered_set<std::string> added;   // put in directly: no provider could make them again
    std::unordered_set<std::string> missing; // logged once
};

Registry& registry() {
    static Registry r;
    return r;
}

// Longest registered prefix of `path`; providers are asked in that order until one answers.
std::optional<Picture> provide(Registry& r, std::string_view path) {
    std::vector<const PictureProvider*> candidates;
    std::vector<std::size_t> lengths;
    for (auto& [prefix, provider] : r.providers)
        if (path.substr(0, prefix.size()) == prefix) {
            candidates.push_back(&provider);
            lengths.push_back(prefix.size());
        }
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
    for (std::size_t i : order) {
        std::optional<Picture> picture;
        try {
            picture = (*candidates[i])(path);
        } catch (const std::exception& e) {
            log::error(std::string("picture provider failed for ") + std::string(path) + ": " + e.what());
        }
        if (picture && !picture->empty())
            return picture;
    }
    return std::nullopt;
}

PictureHandle lookup(std::string_view path, bool logMissing) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    std::string key(path);
    if (auto it = r.cache.find(key); it != r.cache.end())
        return it->second;
    if (r.missing.count(key))
        return {};
    // Providers may be slow (generators); they run without the lock held.
    lock.unlock();
    std::optional<Picture> picture = provide(r, path);
    lock.lock();
    if (!picture) {
        if (r.missing.insert(key).second && logMissing)
            log::error("picture not found: " + key);
        return {};
    }
    // Another thread may have made the same picture meanwhile: everyone shares the first one kept.
    auto [it, inserted] = r.cache.try_emplace(key);
    if (inserted)
        it->second = std::make_shared<const Picture>(std::move(*picture));
    return it->second;
}

} // namespace

void Resources::registerProvider(std::string prefix, PictureProvider provider) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.providers[std::move(prefix)] = std::move(provider);
    r.missing.clear(); // a new provider may know paths that were missing
}

void Resources::removeProvider(std::string_view prefix) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.providers.find(prefix); it != r.providers.end())
        r.providers.erase(it);
}

void Resources::add(std::string path, Picture picture) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.missing.erase(path);
    r.added.insert(path);
    r.cache[std::move(path)] = std::make_shared<const Picture>(std::move(picture));
}

PictureHandle Resources::load(std::string_view path) {
    return lookup(path, true);
}

bool Resources::exists(std::string_view path) {
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        if (r.cache.count(std::string(path)))
            return true;
    }
    // A miss found here is not logged, but a later load() of the same path still logs it once.
    PictureHandle h = lookup(path, false);
    if (!h) {
        std::lock_guard lock(r.mutex);
        r.missing.erase(std::string(path));
    }
    return bool(h);
}

void Resources::clearCache() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.cache.clear();
    r.added.clear();
    r.missing.clear();
}

std::size_t Resources::releaseUnused() {
    Registry& r = registry();
    std::vector<PictureHandle> unused; // freed after the lock is let go
    {
        std::lock_guard lock(r.mutex);
        for (auto it = r.cache.begin(); it != r.cache.end();) {
            if (it->second.use_count() == 1 && !r.added.count(it->first)) {
                unused.push_back(std::move(it->second));
                it = r.cache.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::size_t bytes = 0;
    for (const auto& p : unused)
        bytes += p->pixels.size();
    return bytes;
}

void Resources::reset() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.cache.clear();
    r.added.clear();
    r.missing.clear();
    r.providers.clear();
}

} // namespace zb
