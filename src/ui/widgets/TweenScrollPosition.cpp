#include "ui/widgets/TweenScrollPosition.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenScrollPosition);
TOOLKIT_COMPONENT(TweenUITextureMatFloat);
TOOLKIT_COMPONENT(TweenListBoxPosition);
TOOLKIT_COMPONENT(TweenFunction);

void TweenScrollPosition::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("from", &TweenScrollPosition::from);
    fields.Add("to", &TweenScrollPosition::to);
}

Engine::Vector2 TweenScrollPosition::value() const
{
    const auto* panel = GetComponent<Toolkit::UIPanel>();
    return panel ? panel->ScrollPosition() : Engine::Vector2();
}

void TweenScrollPosition::setValue(Engine::Vector2 v)
{
    if (v == lastValue)
        return;
    lastValue = v;
    if (auto* panel = GetComponent<Toolkit::UIPanel>())
        panel->SetScrollPosition(v);
}

void TweenScrollPosition::OnUpdate(float factor, bool)
{
    const float f = MathEx::Clamp01(factor);
    setValue(from + (to - from) * f);
}

TweenScrollPosition* TweenScrollPosition::Begin(Engine::SceneObject& object, float duration,
                                                Engine::Vector2 target)
{
    auto* tween = object.GetComponent<TweenScrollPosition>();
    if (!tween)
        tween = object.AddComponent<TweenScrollPosition>();
    if (!tween)
        return nullptr;
    tween->from = tween->value();
    tween->to = target;
    tween->lastValue = tween->from;
    tween->BeginRun(duration, 0);
    return tween;
}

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
    if (!texture || !texture->GetMaterial())
        return;
    if (!tempMat || texture->GetMaterial() != tempMat)
    {
        tempMat = std::make_shared<Toolkit::Material>(*texture->GetMaterial());
        texture->SetMaterial(tempMat);
    }
    lastValue = v;
    _hasLast = true;
    tempMat->SetFloat(materialParamName, v);
    tempMat->CountWrite();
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
    tween->from = tween->value();
    tween->to = target;
    tween->BeginRun(duration, 0);
    return tween;
}

void TweenListBoxPosition::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("fromCurrentPosition", &TweenListBoxPosition::fromCurrentPosition);
}

void TweenListBoxPosition::PlayForward()
{
    _needInit = true;
    Toolkit::UITweener::PlayForward();
}

void TweenListBoxPosition::SetStartToCurrentValue()
{
    if (auto* list = GetComponent<UIListBox>())
        from = list->ScrollAbsolutePosition();
}

void TweenListBoxPosition::SetEndToCurrentValue()
{
    if (auto* list = GetComponent<UIListBox>())
        to = list->ScrollAbsolutePosition();
}

void TweenListBoxPosition::SetCurrentValueToStart()
{
    if (auto* list = GetComponent<UIListBox>())
        Write(*list, from);
}

void TweenListBoxPosition::SetCurrentValueToEnd()
{
    if (auto* list = GetComponent<UIListBox>())
        Write(*list, to);
}

void TweenListBoxPosition::Write(UIListBox& list, UIListBox::Position position)
{
    if (_hasLast && position == _lastValue)
        return;
    _lastValue = position;
    _hasLast = true;
    if (!(list.ScrollAbsolutePosition() == position))
        list.ScrollToPosition(position);
}

void TweenListBoxPosition::OnUpdate(float factor, bool finished)
{
    auto* list = GetComponent<UIListBox>();
    if (!list)
        return;
    if (_needInit)
    {
        _needInit = false;
        if (fromCurrentPosition)
            from = list->ScrollAbsolutePosition();
    }
    const double f = MathEx::Clamp01(factor);
    const UIListBox::Position p{
        MathEx::RoundToInt(static_cast<double>(from.x) + static_cast<double>(to.x - from.x) * f),
        MathEx::RoundToInt(static_cast<double>(from.y) + static_cast<double>(to.y - from.y) * f)};
    Write(*list, p);
    if (finished)
    {
        if (!(list->ScrollAbsolutePosition() == to))
            list->ScrollToPosition(to);
        _needInit = false;
    }
}
