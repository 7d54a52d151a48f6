/*
 * Keeps secrets in the desktop keyring through libsecret's blocking calls, with a second store
 * that holds them in memory. The keyring is probed once, on first use, and store, load and erase
 * do nothing when it was absent then. Callers reach whichever store is in force through shared().
 */
#include "platform/core/credentials.h"

#include "platform/core/log.h"

#include <cstdlib>
#include <libsecret/secret.h>

namespace zb {
namespace {

const SecretSchema* schema() {
    static const SecretSchema s = {
        "org.zembro.Credential",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"NULL", SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &s;
}

// The desktop Secret Service, reached over the session bus.
class SecretServiceStore : public CredentialStore {
public:
    // The answer is cached in mutable fields, so a keyring that starts later goes unnoticed until
    // the program is restarted.
    bool available() const override {
        if (checked_)
            return available_;
        checked_ = true;
        // Without a session bus libsecret would try to start one; there is no keyring to reach then.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        available_ = bus && *bus;
        if (available_) {
            GError* error = nullptr;
            // The connection serves only as a test, so its reference is given back at once.
            SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
            available_ = service != nullptr;
            if (service)
                g_object_unref(service);
            if (error)
                g_error_free(error);
        }
        if (!available_)
            log::info("No desktop keyring is running: sign-in secrets are not stored");
        return available_;
    }

    bool store(const std::string& key, const std::string& secret) override {
        if (!available())
            return false;
        GError* error = nullptr;
        // The attributes are name and value pairs closed by a null. An item whose attributes match
        // is replaced, so storing under the same key updates its secret.
        gboolean ok =
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Zembro sign-in", secret.c_str(),
                                       nullptr, &error, "key", key.c_str(), nullptr);
        if (error) {
            log::error(std::string("Keyring refused to store a secret: ") + error->message);
            g_error_free(error);
        }
        return ok;
    }

    std::optional<std::string> load(const std::string& key) override {
        if (!available())
            return std::nullopt;
        GError* error = nullptr;
        // A key that was never stored gives null without an error, a failed lookup gives null with
        // one; the caller sees nullopt for both.
        gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error)
            g_error_free(error);
        if (!value)
            return std::nullopt;
        // Copied out first, because secret_password_free wipes the buffer as it releases it.
        std::string out(value);
        secret_password_free(value);
        return out;
    }

    void erase(const std::string& key) override {
        if (!available())
            return;
        GError* error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error)
            g_error_free(error);
    }

private:
    mutable bool checked_ = false;
    mutable bool available_ = false;
};

// Returns the slot itself by reference, so setShared can assign to it; null means the real store.
CredentialStore*& override() {
    static CredentialStore* o = nullptr;
    return o;
}
} // namespace

CredentialStore& CredentialStore::shared() {
    static SecretServiceStore real;
    return override() ? *override() : real;
}

void CredentialStore::setShared(CredentialStore* store) {
    // The pointer is not owned: the caller keeps the store alive until another is set.
    override() = store;
}

bool MemoryCredentialStore::store(const std::string& key, const std::string& secret) {
    secrets_[key] = secret;
    return true;
}

std::optional<std::string> MemoryCredentialStore::load(const std::string& key) {
    auto it = secrets_.find(key);
    if (it == secrets_.end())
        return std::nullopt;
    return it->second;
}

void MemoryCredentialStore::erase(const std::string& key) {
    secrets_.erase(key);
}

} // namespace zb
