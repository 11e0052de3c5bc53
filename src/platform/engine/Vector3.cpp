#include "platform/engine/Vector3.h"

#include <algorithm>

namespace Engine
{
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed)
{
    if (!(deltaTime > 0))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // The usual rational approximation of exp(-x).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    if (std::isfinite(maxSpeed))
    {
        const float maxChange = maxSpeed * smoothTime;
        const float sqr = change.SqrMagnitude();
        if (sqr > maxChange * maxChange && sqr > 0)
            change = change / std::sqrt(sqr) * maxChange;
    }
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never overshoot the target.
    if (Dot(originalTarget - current, output - originalTarget) > 0)
    {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}
}  // namespace Engine
