#pragma once
// Time sources. The engine reads time only through a Clock; tests drive a ManualClock by hand.
namespace zb {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0; // seconds
};

class ManualClock : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

class SteadyClock : public Clock {
public:
    double now() const override;
};

} // namespace zb
