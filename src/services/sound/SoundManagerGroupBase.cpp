/*
 * Hands out the sources that a sound group plays on and keeps their volume at the lowest attached
 * limit. A limiter's Changed event runs UpdateVolume, which calls the virtual SetVolume; the
 * overrides store the value in the base and then pass it to the sources they hold. New sources
 * start from the stored value, so they match those already there. In the pooled groups, setting a
 * clip is what takes a source and clearing it is what gives it back.
 */
#include "services/sound/SoundManagerGroupBase.h"

#include <algorithm>
#include <cmath>

#include "services/sound/SoundSource.h"

namespace Social::Sound
{
namespace
{
constexpr float VolumeStep = 0.0001f;
}

SoundManagerGroupBase::SoundManagerGroupBase(SoundManagerGroupType type, Engine::SceneObject* root)
    : _type(type), _root(root)
{
}

SoundManagerGroupBase::~SoundManagerGroupBase()
{
    // Limiters are shared and can outlive the group, while their handlers hold this, so they must
    // be detached here.
    for (const auto& limiter : _limiters)
        limiter->Changed.RemoveAll(this);
}

SoundSource* SoundManagerGroupBase::AddSource()
{
    Engine::SceneObject* root = _root.Get();
    if (!root)
        return nullptr;
    SoundSource* source = root->AddComponent<SoundSource>();
    if (!source)
        return nullptr;
    source->SetLoop(false);
    source->SetVolume(_volume);
    return source;
}

void SoundManagerGroupBase::SetVolume(float volume)
{
    _volume = volume;
}

void SoundManagerGroupBase::AddLimiter(const std::shared_ptr<VolumeLimiter>& limiter)
{
    if (!limiter || std::find(_limiters.begin(), _limiters.end(), limiter) != _limiters.end())
        return;
    _limiters.push_back(limiter);
    limiter->Changed.Add(this, [this] { UpdateVolume(); });
    UpdateVolume();
}

void SoundManagerGroupBase::RemoveLimiter(const std::shared_ptr<VolumeLimiter>& limiter)
{
    auto found = std::find(_limiters.begin(), _limiters.end(), limiter);
    if (found == _limiters.end())
        return;
    _limiters.erase(found);
    limiter->Changed.RemoveAll(this);
    UpdateVolume();
}

void SoundManagerGroupBase::UpdateVolume()
{
    // Starts from full volume: limits of 0.8 and 0.5 give 0.5, and with no limiter left the group
    // goes to 1.
    float volume = 1.0f;
    for (const auto& limiter : _limiters)
        volume = std::min(volume, limiter->Volume());
    // Compared with the last applied volume, so small steps add up: from 0.5, a limit of 0.50004
    // is skipped but 0.5002 is applied.
    if (std::fabs(volume - _volume) >= VolumeStep)
        SetVolume(volume);
}

SoundManagerGroupSingle::SoundManagerGroupSingle(SoundManagerGroupType type, Engine::SceneObject* root)
    : SoundManagerGroupBase(type, root)
{
    // Made once and not retried: with a null root, GetSource returns null for the group's whole
    // life.
    _source = SoundManagerGroupBase::AddSource();
}

SoundSource* SoundManagerGroupSingle::GetSource()
{
    return _source.Get();
}

SoundSource* SoundManagerGroupSingle::GetSource(const std::string&)
{
    return _source.Get();
}

void SoundManagerGroupSingle::SetVolume(float volume)
{
    SoundManagerGroupBase::SetVolume(volume);
    if (SoundSource* source = _source.Get())
        source->SetVolume(volume);
}

SoundSource* SoundManagerGroup::AddSource()
{
    SoundSource* source = SoundManagerGroupBase::AddSource();
    if (source)
        _sounds.emplace_back(source);
    return source;
}

SoundSource* SoundManagerGroup::GetSource()
{
    for (const auto& sound : _sounds)
    {
        // Returning a source does not reserve it: until the caller sets a clip, the next call
        // gives the same one.
        if (SoundSource* source = sound.Get(); source && !source->Clip())
            return source;
    }
    return AddSource();
}

SoundSource* SoundManagerGroup::GetSource(const std::string&)
{
    return GetSource();
}

void SoundManagerGroup::SetVolume(float volume)
{
    SoundManagerGroupBase::SetVolume(volume);
    for (const auto& sound : _sounds)
    {
        if (SoundSource* source = sound.Get())
            source->SetVolume(volume);
    }
}

SoundSource* SoundManagerGroupLoop::AddSource()
{
    SoundSource* source = SoundManagerGroupBase::AddSource();
    if (!source)
        return nullptr;
    // Looping also keeps SoundSource::Play from starting an end wait, so the source stays taken
    // until it is stopped.
    source->SetLoop(true);
    _sources.emplace_back(source->Guid(), source);
    return source;
}

SoundSource* SoundManagerGroupLoop::GetSource()
{
    for (const auto& [guid, sound] : _sources)
    {
        if (SoundSource* source = sound.Get(); source && !source->Clip())
            return source;
    }
    return AddSource();
}

SoundSource* SoundManagerGroupLoop::GetSource(const std::string& guid)
{
    for (const auto& [id, sound] : _sources)
    {
        if (id == guid)
        {
            // If the matching source is gone, the search ends in a new one, whose Guid differs
            // from the one asked for.
            if (SoundSource* source = sound.Get())
                return source;
        }
    }
    return AddSource();
}

void SoundManagerGroupLoop::SetVolume(float volume)
{
    SoundManagerGroupBase::SetVolume(volume);
    for (const auto& [guid, sound] : _sources)
    {
        if (SoundSource* source = sound.Get())
            source->SetVolume(volume);
    }
}
}  // namespace Social::Sound
