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

}  // namespace Toolkit
