#include "platform/widgets/Animation.h"

#include <cmath>

#include "platform/core/MathEx.h"
#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(Animation);
TOOLKIT_COMPONENT(Animator);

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

void Animator::DescribeFields(FieldList& fields)
{
    fields.Add("speed", &Animator::speed);
}

Animator::Parameter& Animator::Get(std::string_view name)
{
    for (Parameter& p : _parameters)
    {
        if (p.name == name)
            return p;
    }
    _parameters.push_back({std::string(name), 0});
    return _parameters.back();
}

const Animator::Parameter* Animator::Find(std::string_view name) const
{
    for (const Parameter& p : _parameters)
    {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value)
{
    Get(name).value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const
{
    const Parameter* p = Find(name);
    return p && p->value != 0;
}

void Animator::SetInteger(std::string_view name, int32_t value)
{
    Get(name).value = value;
}

int32_t Animator::GetInteger(std::string_view name) const
{
    const Parameter* p = Find(name);
    return p ? MathEx::ToInt32(p->value) : 0;
}

void Animator::SetFloat(std::string_view name, float value)
{
    Get(name).value = value;
}

float Animator::GetFloat(std::string_view name) const
{
    const Parameter* p = Find(name);
    return p ? static_cast<float>(p->value) : 0.0f;
}
}  // namespace Toolkit
