#pragma once
// Build and deployment settings (endpoints, title id, keys, scene values that a designer tunes).
// Read from "settings.ini" in the config folder and from ZEMBRO_<KEY> environment variables, which win.
#include <map>
#include <string>

namespace zb {

class Settings {
public:
    static Settings& shared();
    // Tests and the app: load `key = value` lines from a file (missing file: defaults stay).
    void loadFile(const std::string& path);
    void set(const std::string& key, const std::string& value);
    void setDefault(const std::string& key, const std::string& value);
    // Forgets a value set in the file or by set() (tests).
    void unset(const std::string& key) { values_.erase(key); }
    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback) const;
    float getFloat(const std::string& key, float fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    bool has(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;
};

} // namespace zb
