#pragma once
// Sign-in, registration and account calls.
#include "services/playfab/call_context.h"

namespace zb::services::calls {

CallResult loginWithCustomID(CallContext& c);
CallResult loginWithAndroidDeviceID(CallContext& c);
CallResult loginWithIOSDeviceID(CallContext& c);
CallResult loginWithPlayFab(CallContext& c);
CallResult loginWithEmailAddress(CallContext& c);
CallResult registerPlayFabUser(CallContext& c);
CallResult sendAccountRecoveryEmail(CallContext& c);
CallResult getAccountInfo(CallContext& c);
CallResult updateUserTitleDisplayName(CallContext& c);
// Links a custom identifier to the caller's account (moving it from another only with ForceLink), and
// removes one.
CallResult linkCustomID(CallContext& c);
CallResult unlinkCustomID(CallContext& c);
// Revokes the caller's ticket: later calls with it are refused as with an expired one.
CallResult signOut(CallContext& c);

} // namespace zb::services::calls
