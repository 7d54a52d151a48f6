#pragma once
// Protected credential storage: the desktop Secret Service (libsecret) when one runs, else nothing is kept.
// Secrets never go to the plain preferences or to the log.
#include <map>
#include <optional>
#include <string>

namespace zb {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual bool available() const = 0;
    [[nodiscard]] virtual bool store(const std::string& key, const std::string& secret) = 0;
    [[nodiscard]] virtual std::optional<std::string> load(const std::string& key) = 0;
    virtual void erase(const std::string& key) = 0;

    // The process-wide store; the real one unless a test swapped it.
    static CredentialStore& shared();
    static void setShared(CredentialStore* store); // nullptr restores the real one
};

// Memory-only store for tests.
class MemoryCredentialStore : public CredentialStore {
public:
    bool available() const override { return true; }
    bool store(const std::string& key, const std::string& secret) override;
    std::optional<std::string> load(const std::string& key) override;
    void erase(const std::string& key) override;

private:
    std::map<std::string, std::string> secrets_;
};

} // namespace zb
