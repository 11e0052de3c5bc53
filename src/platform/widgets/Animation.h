#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/AnimationClip.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// The legacy animation player as a state model: its clips, which one plays, and each clip's
// time. Time advances in Update by the scaled frame time; a clip that wraps Once stops at its
// end, one that loops goes on.
class Animation : public Engine::Behaviour
{
public:
    struct State
    {
        std::shared_ptr<AnimationClip> clip;
        float time = 0;
        float speed = 1;
        bool enabled = false;
    };

    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Played when the component is enabled, with playAutomatically.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;

    static void DescribeFields(FieldList& fields);

    // Stops every other clip and plays this one from its current time; false for an unknown
    // name. Without a name, the default clip.
    bool Play(std::string_view name = {});
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Null for an unknown clip.
    State* GetState(std::string_view name);
    // Applies the current times to the object (counted; nothing is animated here).
    void Sample() { ++_samples; }
    int32_t SampleCount() const { return _samples; }
    // The last clip played, for tests.
    const std::string& LastPlayed() const { return _lastPlayed; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SyncStates();

    std::vector<State> _states;
    int32_t _samples = 0;
    std::string _lastPlayed;
};

// The state-machine animator as a state model: the current state and the parameters.
class Animator : public Engine::Behaviour
{
public:
    float speed = 1;
    static void DescribeFields(FieldList& fields);

    void Play(std::string_view state) { _state = std::string(state); }
    const std::string& CurrentState() const { return _state; }
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name) { SetBool(name, true); }
    void ResetTrigger(std::string_view name) { SetBool(name, false); }

private:
    struct Parameter
    {
        std::string name;
        double value = 0;
    };
    Parameter& Get(std::string_view name);
    const Parameter* Find(std::string_view name) const;

    std::string _state;
    std::vector<Parameter> _parameters;
};
}  // namespace Toolkit
