#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UITexture.h"
#include "platform/widgets/UITweener.h"
#include "ui/controls/UIListBox.h"

// The scroll position of the panel on the object (clamped); a write within 1e-5 of the last
// is skipped.
class TweenScrollPosition : public Toolkit::UITweener
{
public:
    Engine::Vector2 from;
    Engine::Vector2 to;

    static void DescribeFields(Toolkit::FieldList& fields);
    static TweenScrollPosition* Begin(Engine::SceneObject& object, float duration, Engine::Vector2 target);

    Engine::Vector2 value() const;
    void setValue(Engine::Vector2 v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { setValue(from); }
    void SetCurrentValueToEnd() override { setValue(to); }

protected:
    void OnUpdate(float factor, bool finished) override;

private:
    Engine::Vector2 lastValue;
};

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

// The integer scroll position of the list box on the object (clamped, rounded half to even);
// played forward, it starts from where the list stands (with fromCurrentPosition) and ends
// exactly at `to`.
class TweenListBoxPosition : public Toolkit::UITweener
{
public:
    UIListBox::Position from;
    UIListBox::Position to;
    bool fromCurrentPosition = true;

    static void DescribeFields(Toolkit::FieldList& fields);
    void PlayForward() override;
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;
    void SetCurrentValueToStart() override;
    void SetCurrentValueToEnd() override;

protected:
    void OnUpdate(float factor, bool finished) override;

private:
    void Write(UIListBox& list, UIListBox::Position position);

    bool _needInit = false;
    UIListBox::Position _lastValue;
    bool _hasLast = false;
};

// Raises OnUpdateFunc with each sample's factor and finished flag.
class TweenFunction : public Toolkit::UITweener
{
public:
    Toolkit::DelegateList<float, bool> OnUpdateFunc;

protected:
    void OnUpdate(float factor, bool finished) override { OnUpdateFunc.Invoke(factor, finished); }
};
