#pragma once
// ExecuteCloudScript: the title's server-side functions. "IssueOrderToken" gives the signed-in player a
// short-lived token for one carrier-billing order ({"orderId", "productId"} -> {"orderToken",
// "expiresInSeconds"}); any other name answers the CloudScriptNotFound script error.
#include "services/playfab/call_context.h"

namespace zb::services::calls {

CallResult executeCloudScript(CallContext& c);

} // namespace zb::services::calls
