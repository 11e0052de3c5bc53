#pragma once

#include <vector>

namespace Toolkit
{
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite segments, as
// templates give easing and aspect curves. Before the first key and after the last the curve
// holds the end values. An empty curve reads 0.
class AnimationCurve
{
public:
    struct Key
    {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    // From (0, 0) to (1, 1) with tangents 1: the identity on [0, 1].
    static AnimationCurve Linear01();
    // From (0, 0) to (1, 1) with flat ends.
    static AnimationCurve EaseInOut01();

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<Key> _keys;  // sorted by time
};
}  // namespace Toolkit
