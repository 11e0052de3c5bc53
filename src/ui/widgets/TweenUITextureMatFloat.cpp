/*
 * Animates one float parameter of a texture widget's material, named by materialParamName. Samples
 * are clamped, interpolated and written by setValue to a copy of the material that the tween makes
 * for itself, so other users of the original material are unaffected. The widget is searched on
 * the object first, then among its children, and kept.
 */
#include "ui/widgets/TweenUITextureMatFloat.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenUITextureMatFloat);

void TweenUITextureMatFloat::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("from", &TweenUITextureMatFloat::from);
    fields.Add("to", &TweenUITextureMatFloat::to);
    fields.Add("materialParamName", &TweenUITextureMatFloat::materialParamName);
}

Toolkit::UITexture* TweenUITextureMatFloat::Texture() const
{
    if (!mTexture)
    {
        mTexture = GetComponent<Toolkit::UITexture>();
        if (!mTexture)
            mTexture = GetComponentInChildren<Toolkit::UITexture>();
    }
    return mTexture.Get();
}

float TweenUITextureMatFloat::value() const
{
    const Toolkit::UITexture* texture = Texture();
    const auto material = texture ? texture->GetMaterial() : nullptr;
    return material ? material->GetFloat(materialParamName) : 0.0f;
}

void TweenUITextureMatFloat::setValue(float v)
{
    if (_hasLast && v == lastValue)
        return;
    Toolkit::UITexture* texture = Texture();
    // Leaves before lastValue is recorded, so the same value can be written once a material is
    // there.
    if (!texture || !texture->GetMaterial())
        return;
    // Copies on the first write, and again when the widget has been given another material since.
    // Otherwise the widget already holds tempMat, which is written in place.
    if (!tempMat || texture->GetMaterial() != tempMat)
    {
        tempMat = std::make_shared<Toolkit::Material>(*texture->GetMaterial());
        texture->SetMaterial(tempMat);
    }
    lastValue = v;
    _hasLast = true;
    tempMat->SetFloat(materialParamName, v);
    tempMat->CountWrite();
    // The material's pointer stays the same when its parameter changes, so the widget is told
    // explicitly.
    texture->MarkMaterialChanged();
}

void TweenUITextureMatFloat::OnUpdate(float factor, bool)
{
    setValue(from + (to - from) * MathEx::Clamp01(factor));
}

TweenUITextureMatFloat* TweenUITextureMatFloat::Begin(Engine::SceneObject& object, float duration,
                                                      float target)
{
    auto* tween = object.GetComponent<TweenUITextureMatFloat>();
    if (!tween)
        tween = object.AddComponent<TweenUITextureMatFloat>();
    if (!tween)
        return nullptr;
    // Starts from the parameter's present value, or from 0 without a texture or material.
    tween->from = tween->value();
    tween->to = target;
    tween->BeginRun(duration, 0);
    return tween;
}
