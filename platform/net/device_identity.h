#pragma once
// The running platform and the engine's unique device identifier.
#include <string>

namespace zb {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

RuntimePlatform currentPlatform();

// A stable identifier of this machine for this game: 32 hex digits derived from the machine's identity
// (/etc/machine-id) with a game-specific key, so the machine id itself is never sent anywhere. Without a
// machine id, a random identifier is kept in `fallbackFile` and reused.
std::string deviceUniqueIdentifier(const std::string& fallbackFile);

} // namespace zb
