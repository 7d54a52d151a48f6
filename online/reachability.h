#pragma once
// The quick internet check run before signing in or entering a table: the connectivity component's quick
// test, unless a check is installed in its place (tests stand in for a device without a network).
#include <functional>

namespace reachability {

using ReachabilityCheck = std::function<bool()>;
// None restores the connectivity component's test.
void setReachabilityCheck(ReachabilityCheck check);
[[nodiscard]] bool deviceReachable();

} // namespace reachability
