#pragma once

#include "platform/widgets/DelegateList.h"
#include "platform/widgets/UITweener.h"

// Raises OnUpdateFunc with each sample's factor and finished flag.
class TweenFunction : public Toolkit::UITweener
{
public:
    Toolkit::DelegateList<float, bool> OnUpdateFunc;

protected:
    void OnUpdate(float factor, bool finished) override { OnUpdateFunc.Invoke(factor, finished); }
};
