#pragma once
// The back-end's coin-balance update as the game record needs it for a deferred prize. The back-end
// component (FabManager's UpdateCoins) implements it and registers itself with GameManager::SetCoinUpdates.
#include "game/gamstate.h"

#include <functional>

class CoinUpdates {
public:
    virtual ~CoinUpdates() = default;
    // Adds `amount` to MyCoins (a result <= 0 becomes 0), sends the new balance and reports `state`
    // with the coins-updated notification; `kept` then tells whether the back-end confirmed the balance.
    virtual void UpdateCoins(int amount, gamstate state, std::function<void(bool kept)> kept = {}) = 0;
};
