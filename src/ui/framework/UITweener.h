#pragma once

#include "platform/widgets/UITweener.h"

// The game's generic from-to tween: the derived tween reads and writes its value.
template <class T>
class UITweener : public Toolkit::UITweener
{
public:
    T from{};
    T to{};

    virtual T value() const = 0;
    virtual void setValue(T v) = 0;

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { setValue(from); }
    void SetCurrentValueToEnd() override { setValue(to); }
};
