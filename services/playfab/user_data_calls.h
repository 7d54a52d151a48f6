#pragma once
// GetUserData and UpdateUserData.
#include "services/playfab/call_context.h"

namespace zb::services::calls {

CallResult getUserData(CallContext& c);
CallResult updateUserData(CallContext& c);

} // namespace zb::services::calls
