#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/UITexture.h"
#include "platform/widgets/UITweener.h"

// A float parameter of the material of the texture widget on the object (or the first one
// below it), clamped; a write equal to the last is skipped. The widget gets its own copy of
// the material on the first write, so the shared one stays as it is.
class TweenUITextureMatFloat : public Toolkit::UITweener
{
public:
    float from = 1;
    float to = 1;
    std::string materialParamName;

    static void DescribeFields(Toolkit::FieldList& fields);
    static TweenUITextureMatFloat* Begin(Engine::SceneObject& object, float duration, float target);

    float value() const;
    void setValue(float v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnUpdate(float factor, bool finished) override;

private:
    Toolkit::UITexture* Texture() const;

    mutable Engine::Ref<Toolkit::UITexture> mTexture;
    std::shared_ptr<Toolkit::Material> tempMat;
    float lastValue = 0;
    bool _hasLast = false;
};
