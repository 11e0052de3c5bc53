/*
 * Tracks whether a particle effect is playing, paused or stopped, without simulating particles.
 * Play, Pause and Stop each hand a small state change to Apply, which runs it on this system alone
 * or on those found through the owner. The change also raises the command count of each system it
 * reaches, while the start in Awake does not count.
 */
#include "platform/widgets/ParticleSystem.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/Renderer.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(ParticleSystem);

void ParticleSystem::DescribeFields(FieldList& fields)
{
    fields.Add("playOnAwake", &ParticleSystem::playOnAwake);
}

void ParticleSystem::Awake()
{
    if (playOnAwake)
        _playing = true;
}

template <class F>
void ParticleSystem::Apply(bool withChildren, F&& action)
{
    if (!withChildren)
    {
        action(*this);
        return;
    }
    for (ParticleSystem* system : Owner()->GetComponentsInChildren<ParticleSystem>(true))
        action(*system);
}

void ParticleSystem::Play(bool withChildren)
{
    Apply(withChildren,
          [](ParticleSystem& s)
          {
              ++s._commands;
              s._playing = true;
              s._paused = false;
          });
}

void ParticleSystem::Pause(bool withChildren)
{
    Apply(withChildren,
          [](ParticleSystem& s)
          {
              ++s._commands;
              // Only a playing system can become paused: a stopped one stays stopped, and a second
              // pause changes nothing but the count.
              if (s._playing)
              {
                  s._playing = false;
                  s._paused = true;
              }
          });
}

void ParticleSystem::Stop(bool withChildren)
{
    Apply(withChildren,
          [](ParticleSystem& s)
          {
              ++s._commands;
              s._playing = false;
              s._paused = false;
          });
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    return Owner()->GetComponent<ParticleSystemRenderer>();
}
}  // namespace Toolkit
