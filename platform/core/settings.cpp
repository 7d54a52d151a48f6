/*
 * Keeps settings as text pairs and turns them into numbers or flags when they are read. The typed
 * getters go through get, which tries the environment, then the stored map, then the caller's
 * fallback. Loading a file and set both overwrite stored values, while setDefault only fills gaps.
 */
#include "platform/core/settings.h"

#include "platform/core/paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace zb {
namespace {
std::string trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}
// Upper-cases letters and turns everything but letters and digits into underscores: "api.url" is
// looked up as ZEMBRO_API_URL, and so is "api_url".
std::string envName(const std::string& key) {
    std::string n = "ZEMBRO_";
    for (char c : key)
        n += std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c)))
                                                         : '_';
    return n;
}
} // namespace

// The file is read once, on the first call.
Settings& Settings::shared() {
    static Settings s = [] {
        Settings loaded;
        loaded.loadFile(paths::configDir() + "/settings.ini");
        return loaded;
    }();
    return s;
}

void Settings::loadFile(const std::string& path) {
    std::string text;
    if (!paths::readFile(path, text))
        return;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // Splits at the first equals sign, so a value may contain more of them: "a = b=c" stores
        // "b=c" under "a".
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        values_[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
}

void Settings::set(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void Settings::setDefault(const std::string& key, const std::string& value) {
    values_.try_emplace(key, value);
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    // A variable that is set but empty still wins over the stored value.
    if (const char* env = std::getenv(envName(key).c_str()))
        return env;
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Settings::has(const std::string& key) const {
    return std::getenv(envName(key).c_str()) != nullptr || values_.count(key) > 0;
}

// Text that does not start with a number, or is out of range, gives the fallback; "12px" reads as
// 12.
int Settings::getInt(const std::string& key, int fallback) const {
    try {
        return std::stoi(get(key, std::to_string(fallback)));
    } catch (...) {
        return fallback;
    }
}

float Settings::getFloat(const std::string& key, float fallback) const {
    try {
        return std::stof(get(key, std::to_string(fallback)));
    } catch (...) {
        return fallback;
    }
}

// The fallback counts only when the key is absent; a value outside the four accepted words reads
// as false.
bool Settings::getBool(const std::string& key, bool fallback) const {
    std::string v = get(key, fallback ? "1" : "0");
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

} // namespace zb
