#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

// Base of the bindings that turn a bound value into a boolean and hand it to ApplyNewValue.
// The binding itself (path, check types, subscription) belongs to the binding layer; this is
// the part its derived bindings build on.
class NguiBooleanBinding : public Engine::Behaviour
{
public:
    static void DescribeFields(Toolkit::FieldList& fields) { (void)fields; }

    // Called with each new boolean value.
    virtual void ApplyNewValue(bool value) { (void)value; }

protected:
    // The binding layer's wake step.
    void Awake() override {}
};
