/*
 * Gives steady clock readings in seconds, of which only the differences matter.
 */
#include "platform/core/clock.h"

#include <chrono>

namespace zb {

double SteadyClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace zb
