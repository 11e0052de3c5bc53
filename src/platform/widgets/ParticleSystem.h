#pragma once

#include "platform/engine/Component.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
class ParticleSystemRenderer;

// A particle effect as a state model: playing, paused or stopped.
class ParticleSystem : public Engine::Component
{
public:
    bool playOnAwake = true;

    static void DescribeFields(FieldList& fields);

    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    // With children: the particle systems of the descendants too.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true);
    ParticleSystemRenderer* GetRenderer() const;
    // Play, pause and stop calls received, for tests.
    int32_t CommandCount() const { return _commands; }

protected:
    void Awake() override;

private:
    template <class F>
    void Apply(bool withChildren, F&& action);

    bool _playing = false;
    bool _paused = false;
    int32_t _commands = 0;
};
}  // namespace Toolkit
