#pragma once

#include "ui/widgets/UITransformScrollProxy.h"

// A scroll proxy that binds itself to the nearest widget above when it starts.
class UITransformSelfInitScrollProxy : public UITransformScrollProxy
{
protected:
    void Start() override;
};
