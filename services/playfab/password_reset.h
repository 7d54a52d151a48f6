#pragma once
// Setting a new password for an account, as a recovery mail's link would on the hosted service; here the
// server's maintainer runs it (`zembro-server ... --set-password NAME`). Every ticket of the account is
// revoked, so a session opened with the old password ends.
#include "services/playfab/database.h"

#include <string>

namespace zb::services {

// `name` is a user name or an e-mail address. False, with the reason, if nothing was changed.
[[nodiscard]] bool setPassword(Database& db, int iterations, const std::string& name,
                               const std::string& password, std::string& error);

} // namespace zb::services
