#pragma once
// The free-coins timer as the player profile starts it each time the player's data arrives. The timed
// rewards component implements it; the lobby scene hands it to the profile.
class FreeBonus {
public:
    virtual ~FreeBonus() = default;
    virtual void StartFreeBonus() = 0;
};
