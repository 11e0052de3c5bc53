#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "services/sound/SoundManagerGroupType.h"
#include "services/sound/VolumeLimiter.h"

namespace Social::Sound
{
class SoundSource;

// A sound group: the sources it plays on, all on one scene object, and the volume limits it
// obeys. Its volume is the lowest of its limiters (0 until the first limiter is added).
class SoundManagerGroupBase
{
public:
    SoundManagerGroupBase(SoundManagerGroupType type, Engine::SceneObject* root);
    virtual ~SoundManagerGroupBase();
    SoundManagerGroupBase(const SoundManagerGroupBase&) = delete;
    SoundManagerGroupBase& operator=(const SoundManagerGroupBase&) = delete;

    SoundManagerGroupType Type() const { return _type; }
    Engine::SceneObject* Root() const { return _root.Get(); }
    float Volume() const { return _volume; }
    const std::vector<std::shared_ptr<VolumeLimiter>>& Limiters() const { return _limiters; }

    // A new idle source on Root, not looping, at the group's volume; null when Root is gone.
    virtual SoundSource* AddSource();
    virtual SoundSource* GetSource() = 0;
    virtual SoundSource* GetSource(const std::string& guid) = 0;
    virtual void SetVolume(float volume);
    virtual void AddLimiter(const std::shared_ptr<VolumeLimiter>& limiter);
    virtual void RemoveLimiter(const std::shared_ptr<VolumeLimiter>& limiter);

protected:
    void UpdateVolume();

private:
    SoundManagerGroupType _type;
    Engine::Ref<Engine::SceneObject> _root;
    float _volume = 0.f;
    std::vector<std::shared_ptr<VolumeLimiter>> _limiters;
};

// One source for every sound: a new sound cuts the one before. Exclusive, LikeMusic and each
// music player.
class SoundManagerGroupSingle : public SoundManagerGroupBase
{
public:
    SoundManagerGroupSingle(SoundManagerGroupType type, Engine::SceneObject* root);

    SoundSource* GetSource() override;
    // The one source; the id is ignored.
    SoundSource* GetSource(const std::string& guid) override;
    void SetVolume(float volume) override;

private:
    Engine::Ref<SoundSource> _source;
};

// A pool that grows by one source whenever all are busy: sounds overlap freely. Inclusive.
class SoundManagerGroup : public SoundManagerGroupBase
{
public:
    using SoundManagerGroupBase::SoundManagerGroupBase;

    SoundSource* AddSource() override;
    // The first idle source in creation order, else a new one.
    SoundSource* GetSource() override;
    SoundSource* GetSource(const std::string& guid) override;
    void SetVolume(float volume) override;
    virtual const std::vector<Engine::Ref<SoundSource>>& Sounds() const { return _sounds; }

private:
    std::vector<Engine::Ref<SoundSource>> _sounds;
};

// Looping sources kept by play id until stopped. Loop.
class SoundManagerGroupLoop : public SoundManagerGroupBase
{
public:
    using SoundManagerGroupBase::SoundManagerGroupBase;

    SoundSource* AddSource() override;
    // The first idle source in the order they were made, else a new one.
    SoundSource* GetSource() override;
    // The source with that id, else a new idle one.
    SoundSource* GetSource(const std::string& guid) override;
    void SetVolume(float volume) override;
    size_t SourceCount() const { return _sources.size(); }

private:
    std::vector<std::pair<std::string, Engine::Ref<SoundSource>>> _sources;
};
}  // namespace Social::Sound
