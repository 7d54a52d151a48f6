/*
 * Holds typed preferences in memory and mirrors them to a JSON file. The constructor loads the
 * file once; after that reads come from the map, and each change rewrites the whole file through
 * save(). The type is stored beside each value, so a getter can tell an integer from a float after
 * a restart. An empty path turns both loading and saving off.
 */
#include "platform/core/prefs.h"

#include "platform/core/log.h"
#include "platform/core/paths.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace zb {
namespace {
std::unique_ptr<Prefs>& sharedSlot() {
    static std::unique_ptr<Prefs> slot;
    return slot;
}
} // namespace

Prefs& Prefs::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<Prefs>(paths::configDir() + "/prefs.json");
    return *slot;
}

// Destroys the previous store, so a reference obtained from shared() earlier must not be used
// afterwards.
void Prefs::useFile(const std::string& path) {
    sharedSlot() = std::make_unique<Prefs>(path);
}

Prefs::Prefs(std::string path) : path_(std::move(path)) {
    load();
}

void Prefs::load() {
    if (path_.empty())
        return;
    std::string text;
    if (!paths::readFile(path_, text))
        return; // first start
    try {
        auto doc = nlohmann::json::parse(text);
        // Expects entries such as "volume": {"type": "float", "value": 0.5}. at() and get() throw
        // on a missing member or a mismatched value, so a wrong layout ends in the same handler as
        // broken JSON. An entry with a different type name is skipped.
        for (auto& [key, entry] : doc.at("values").items()) {
            const std::string type = entry.at("type").get<std::string>();
            if (type == "string")
                values_[key] = entry.at("value").get<std::string>();
            else if (type == "int")
                values_[key] = entry.at("value").get<int>();
            else if (type == "float")
                values_[key] = entry.at("value").get<float>();
        }
    } catch (const std::exception& e) {
        // Keep the unreadable file for inspection and start empty; never overwrite it silently.
        values_.clear();
        std::string aside = path_ + ".unreadable";
        // Looks for a free name, so files set aside earlier are not replaced: first ".unreadable",
        // then ".unreadable.1", and so on.
        for (int i = 1; std::filesystem::exists(aside); ++i)
            aside = path_ + ".unreadable." + std::to_string(i);
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        log::error("Preferences file " + path_ + " is unreadable (" + e.what() + "); kept as " + aside +
                   ", starting with empty preferences");
    }
}

bool Prefs::hasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

// Deleting a key that isn't there leaves the file alone.
void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0)
        save();
}

void Prefs::deleteAll() {
    values_.clear();
    save();
}

// Replaces whatever the key held, including its type. The value stays in memory even if the save
// fails.
void Prefs::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

void Prefs::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void Prefs::setFloat(const std::string& key, float value) {
    values_[key] = value;
    save();
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* s = std::get_if<std::string>(&it->second))
        return *s;
    return fallback;
}

// There is no conversion between types: a key stored with setFloat gives the fallback here, even
// if its value is a whole number.
int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* i = std::get_if<int>(&it->second))
        return *i;
    return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* f = std::get_if<float>(&it->second))
        return *f;
    return fallback;
}

// Returns true for a memory-only store, since there is nothing to write.
bool Prefs::save() {
    if (path_.empty())
        return true;
    nlohmann::json values = nlohmann::json::object();
    for (auto& [key, value] : values_) {
        if (auto* s = std::get_if<std::string>(&value))
            values[key] = {{"type", "string"}, {"value", *s}};
        else if (auto* i = std::get_if<int>(&value))
            values[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            values[key] = {{"type", "float"}, {"value", *f}};
    }
    // load() reads only "values" and does not check the version.
    nlohmann::json doc = {{"version", 1}, {"values", values}};
    if (!paths::writeFileAtomically(path_, doc.dump(1))) {
        // Setters save on each call, so a folder that stays unwritable would fill the log. A
        // successful save resets the flag, and a later failure is reported again.
        if (!saveFailureReported_)
            log::error("Preferences could not be saved to " + path_);
        saveFailureReported_ = true;
        return false;
    }
    saveFailureReported_ = false;
    return true;
}

} // namespace zb
