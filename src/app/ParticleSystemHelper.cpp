/*
 * Keeps a list of initialised helpers so that one static switch can reach them all. Init gathers
 * the effects and sprites and enters the helper in the list; Toggle then pauses or resumes across
 * the list, while Update follows sprite visibility as long as the switch allows playing. The
 * particlesEnabled flag records the last state applied, so effects are touched only on a change.
 */
#include "app/ParticleSystemHelper.h"

#include <algorithm>

#include "platform/core/StaticState.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(ParticleSystemHelper);

namespace
{
// Plain pointers that own nothing, so a helper must leave the list before its memory goes.
std::vector<ParticleSystemHelper*> _helpers;
bool _allowPlay = true;

STATIC_STATE_RESET(ParticleSystemHelper,
                   []
                   {
                       _helpers.clear();
                       _allowPlay = true;
                   });
}  // namespace

ParticleSystemHelper::~ParticleSystemHelper()
{
    // Repeats the removal in OnDestroy, which does no harm, as erasing an absent pointer changes
    // nothing.
    Unlist();
}

void ParticleSystemHelper::Unlist()
{
    std::erase(_helpers, this);
}

void ParticleSystemHelper::OnDestroy()
{
    Unlist();
}

bool ParticleSystemHelper::AllowPlay()
{
    return _allowPlay;
}

size_t ParticleSystemHelper::HelperCount()
{
    return _helpers.size();
}

void ParticleSystemHelper::Init(bool spritesRequired)
{
    particleSystems.clear();
    checkRenderersVisibility.clear();
    for (Toolkit::ParticleSystem* system : Owner()->GetComponentsInChildren<Toolkit::ParticleSystem>(true))
        particleSystems.emplace_back(system);
    for (Toolkit::SpriteRenderer* sprite : Owner()->GetComponentsInChildren<Toolkit::SpriteRenderer>(true))
        checkRenderersVisibility.emplace_back(sprite);
    if (particleSystems.empty() || (spritesRequired && checkRenderersVisibility.empty()))
    {
        // Destruction comes later, and the empty lists make Update return early until then.
        particleSystems.clear();
        checkRenderersVisibility.clear();
        Engine::Object::Destroy(this);
        return;
    }
    for (const auto& ref : particleSystems)
    {
        if (Toolkit::ParticleSystemRenderer* renderer = ref->GetRenderer())
        {
            renderer->shadowCastingMode = Toolkit::Renderer::ShadowCastingMode::Off;
            renderer->receiveShadows = false;
        }
    }
    // A second Init must not list the helper twice, or Toggle would handle it twice.
    if (std::find(_helpers.begin(), _helpers.end(), this) == _helpers.end())
        _helpers.push_back(this);
}

void ParticleSystemHelper::SetPlaying(bool play)
{
    for (const auto& ref : particleSystems)
    {
        if (Toolkit::ParticleSystem* system = ref.Get())
        {
            if (play)
                system->Play();
            else
                system->Pause();
        }
    }
}

void ParticleSystemHelper::Toggle(bool play)
{
    _allowPlay = play;
    // Iterates over a copy, so a change to the list during the loop cannot invalidate the
    // iteration.
    const std::vector<ParticleSystemHelper*> helpers = _helpers;
    for (ParticleSystemHelper* helper : helpers)
    {
        // Helpers with sprites stay paused here; their flag is still false, so Update starts them
        // when a sprite is visible.
        if (play && !helper->checkRenderersVisibility.empty())
            continue;
        helper->particlesEnabled = play;
        helper->SetPlaying(play);
    }
}

void ParticleSystemHelper::Update()
{
    if (!_allowPlay || particleSystems.empty() || checkRenderersVisibility.empty())
        return;
    bool visible = false;
    for (const auto& ref : checkRenderersVisibility)
    {
        if (const Toolkit::Renderer* renderer = ref.Get(); renderer && renderer->IsVisible())
        {
            visible = true;
            break;
        }
    }
    if (visible == particlesEnabled)
        return;
    // The flag differs from the visibility here, so flipping it makes the two equal.
    SetPlaying(!particlesEnabled);
    particlesEnabled = !particlesEnabled;
}
