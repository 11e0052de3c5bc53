#include "platform/widgets/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Toolkit
{
AnimationCurve::AnimationCurve(std::vector<Key> keys) : _keys(std::move(keys))
{
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear01()
{
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

AnimationCurve AnimationCurve::EaseInOut01()
{
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0;
    if (std::isnan(time))
        return _keys.front().value;
    if (time <= _keys.front().time)
        return _keys.front().value;
    if (time >= _keys.back().time)
        return _keys.back().value;
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float dt = b.time - a.time;
    if (!(dt > 0))
        return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value;  // a stepped key holds its value
    const float t = (time - a.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
}  // namespace Toolkit
