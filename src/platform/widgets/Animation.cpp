#include "platform/widgets/Animation.h"

#include <cmath>

#include "platform/core/MathEx.h"
#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(Animation);

void Animation::DescribeFields(FieldList& fields)
{
    fields.Add("clips", &Animation::clips);
    fields.Add("clip", &Animation::clip);
    fields.Add("playAutomatically", &Animation::playAutomatically);
}

void Animation::SyncStates()
{
    if (clip)
    {
        bool listed = false;
        for (const auto& c : clips)
            listed = listed || c == clip;
        if (!listed)
            clips.insert(clips.begin(), clip);
    }
    for (const auto& c : clips)
    {
        if (!c)
            continue;
        bool known = false;
        for (const State& s : _states)
            known = known || s.clip == c;
        if (!known)
            _states.push_back({c});
    }
}

Animation::State* Animation::GetState(std::string_view name)
{
    SyncStates();
    for (State& s : _states)
    {
        if (s.clip->Name() == name)
            return &s;
    }
    return nullptr;
}

bool Animation::Play(std::string_view name)
{
    if (name.empty())
    {
        if (!clip)
            return false;
        name = clip->Name();
    }
    State* target = GetState(name);
    if (!target)
        return false;
    for (State& s : _states)
    {
        if (&s != target)
        {
            s.enabled = false;
            s.time = 0;
        }
    }
    target->enabled = true;
    _lastPlayed = std::string(name);
    return true;
}

void Animation::Stop()
{
    for (State& s : _states)
    {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::Stop(std::string_view name)
{
    if (State* s = GetState(name))
    {
        s->enabled = false;
        s->time = 0;
    }
}

bool Animation::IsPlaying() const
{
    for (const State& s : _states)
    {
        if (s.enabled)
            return true;
    }
    return false;
}

bool Animation::IsPlaying(std::string_view name) const
{
    for (const State& s : _states)
    {
        if (s.enabled && s.clip->Name() == name)
            return true;
    }
    return false;
}

void Animation::OnEnable()
{
    if (playAutomatically && clip)
        Play();
}

void Animation::Update()
{
    const auto delta = static_cast<float>(Engine::Time::DeltaTime());
    for (State& s : _states)
    {
        if (!s.enabled)
            continue;
        s.time += delta * s.speed;
        const float length = s.clip->Length();
        const auto wrap = s.clip->Wrap();
        if (wrap == AnimationClip::WrapMode::Loop || wrap == AnimationClip::WrapMode::PingPong ||
            wrap == AnimationClip::WrapMode::ClampForever)
            continue;
        if (s.time >= length)
        {
            s.time = 0;
            s.enabled = false;
        }
    }
}

}  // namespace Toolkit
