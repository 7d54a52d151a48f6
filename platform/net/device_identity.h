#pragma once
// The running platform and the desktop's device identity: the custom id the game signs in with.
#include <functional>
#include <string>

namespace zb {

namespace playfab {
class PlayFabClient;
}

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

RuntimePlatform currentPlatform();

// The device identity kept in `identityFile` (in the player's data folder, mode 0600): 32 hex digits of a
// random secret, created on first use. The identity of earlier versions was derived from /etc/machine-id,
// which every local user can read, so anyone on the machine could compute it. When no file exists yet on
// a machine that has signed in with its device before (the preference "deviceId"), that derived identity
// is carried into the file, marked as derived, so the account made with it still signs in; then
// rotateDerivedIdentity() replaces it after the next sign-in.
std::string deviceUniqueIdentifier(const std::string& identityFile);

// Whether the identity in `identityFile` is still a derived one.
bool identityIsDerived(const std::string& identityFile);

// For a derived identity and a client signed in with it: links a new random secret to the account,
// keeps the new one in the file, and unlinks the derived one. `onDone(true)` once all that is done (or
// there was nothing to replace); `onDone(false)` when the service refused a step.
void rotateDerivedIdentity(playfab::PlayFabClient& client, const std::string& identityFile,
                           std::function<void(bool)> onDone = nullptr);

} // namespace zb
