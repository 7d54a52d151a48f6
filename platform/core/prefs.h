#pragma once
// The player's stored preferences: text, integer and float values by key, saved to one file.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace zb {

class Prefs {
public:
    // The process-wide store (file "prefs.json" in the config folder), opened on first use.
    static Prefs& shared();
    // Tests point the shared store at a file of their own (empty path: memory only).
    static void useFile(const std::string& path);

    explicit Prefs(std::string path);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    // A missing key, or one stored with another type, gives the fallback.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;

    // Writes the file atomically; every setter also saves, so a crash loses at most nothing acknowledged.
    bool save();
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<std::string, int, float>;
    void load();
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool saveFailureReported_ = false; // a folder that cannot be written is reported once, not per save
};

} // namespace zb
