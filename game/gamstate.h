#pragma once
// Phase tag carried by every coin and cash balance update, handed back unchanged to the listeners of the
// back-end's coins-updated and cash-updated notifications (that is how the lobby knows to start a table).
#include <cstdint>

enum class gamstate : std::int32_t {
    ready = 0,        // coin changes outside a match (deferred prize, rewards)
    start_solo = 1,   // solo entry fee and solo restart
    start_online = 2, // two-player entry fee
    end = 3,          // two-player payout at the finish screen
};
