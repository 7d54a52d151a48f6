/*
 * Answers whether the device is online through one replaceable check, held in a function-local
 * static that starts out empty.
 */
#include "online/reachability.h"

#include "online/internet_controller.h"

namespace reachability {
namespace {
ReachabilityCheck& check() {
    static ReachabilityCheck c;
    return c;
}
} // namespace

void setReachabilityCheck(ReachabilityCheck c) {
    check() = std::move(c);
}

bool deviceReachable() {
    return check() ? check()() : InternetController::quickTest();
}

} // namespace reachability
