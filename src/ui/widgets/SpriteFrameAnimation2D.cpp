/*
 * Steps a widget through a list of sprites by adding up frame times until one step is due. The
 * widget is looked up on the first update only, and later updates rely on that result.
 */
#include "ui/widgets/SpriteFrameAnimation2D.h"

#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(SpriteFrameAnimation2D);

void SpriteFrameAnimation2D::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("Frames", &SpriteFrameAnimation2D::Frames);
    fields.Add("FPS", &SpriteFrameAnimation2D::FPS);
}

void SpriteFrameAnimation2D::Update()
{
    if (!_looked)
    {
        _sprite = GetComponent<Toolkit::UI2DSprite>();
        _looked = true;
    }
    Toolkit::UI2DSprite* widget = _sprite.Get();
    if (FPS == 0 || Frames.empty() || !widget)
        return;
    time += static_cast<float>(Engine::Time::DeltaTime());
    // At an FPS of 16 a step is due after 0.0625 seconds.
    if (time >= 1.0f / static_cast<float>(FPS))
    {
        time = 0;
        // The remainder wraps from the last sprite to the first. Counting starts at 0, so the
        // first step shows index 1 when there are several sprites.
        currentSprite = (currentSprite + 1) % static_cast<int32_t>(Frames.size());
        widget->nextSprite = Frames[static_cast<size_t>(currentSprite)];
    }
}
