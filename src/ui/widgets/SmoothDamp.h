#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"

// Moves its object from a start point towards a target asked for every frame, with critically
// damped smoothing, and reports when it arrived: within a thousandth (world space) or a
// hundred-thousandth (local space) of the first squared distance it snaps onto the target,
// calls onFinished and disables itself.
class SmoothDamp : public Engine::Behaviour
{
public:
    using OnFinished = std::function<void()>;
    using TargetProvider = std::function<Engine::Vector3()>;

    bool worldSpace = false;
    float smoothTime = 0.2f;
    OnFinished onFinished;

    static void DescribeFields(Toolkit::FieldList& fields);

    // Applied on the next frame, if the start was not applied yet.
    void SetSource(Engine::Vector3 position) { _source = position; }
    // Replaces any earlier provider.
    void AddTargetProvider(TargetProvider provider) { _provider = std::move(provider); }
    void NotifyListeners();

    float Threshold() const { return mThreshold; }

protected:
    void Update() override;

private:
    Engine::Vector3 Position() const;
    void SetPosition(Engine::Vector3 position);

    float mThreshold = 0;
    Engine::Vector3 _currentSpeed;
    TargetProvider _provider;
    Engine::Vector3 _source;
    bool _sourceIsUsed = false;
};
