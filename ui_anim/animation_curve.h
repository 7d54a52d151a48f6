#pragma once
// A curve of keyframes joined by cubic Hermite segments, each key with its own in and out tangents (the
// slopes, in value per second, on either side of the key). Outside the keys the curve holds the first or
// last value. An infinite tangent makes the segment it starts or ends hold its left value (a step).
#include <vector>

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: starts and stops smoothly.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Adds a key, keeping the keys sorted (a key at the same time as another goes after it).
    void AddKey(CurveKey key);
    const std::vector<CurveKey>& keys() const { return keys_; }
    int length() const { return int(keys_.size()); }

    // The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    void sort();
    std::vector<CurveKey> keys_;
};
