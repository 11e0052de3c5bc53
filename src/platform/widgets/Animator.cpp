#include "platform/widgets/Animator.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(Animator);

void Animator::DescribeFields(FieldList& fields)
{
    fields.Add("speed", &Animator::speed);
}

Animator::Parameter& Animator::Get(std::string_view name)
{
    for (Parameter& p : _parameters)
    {
        if (p.name == name)
            return p;
    }
    _parameters.push_back({std::string(name), 0});
    return _parameters.back();
}

const Animator::Parameter* Animator::Find(std::string_view name) const
{
    for (const Parameter& p : _parameters)
    {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value)
{
    Get(name).value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const
{
    const Parameter* p = Find(name);
    return p && p->value != 0;
}

void Animator::SetInteger(std::string_view name, int32_t value)
{
    Get(name).value = value;
}

int32_t Animator::GetInteger(std::string_view name) const
{
    const Parameter* p = Find(name);
    return p ? MathEx::ToInt32(p->value) : 0;
}

void Animator::SetFloat(std::string_view name, float value)
{
    Get(name).value = value;
}

float Animator::GetFloat(std::string_view name) const
{
    const Parameter* p = Find(name);
    return p ? static_cast<float>(p->value) : 0.0f;
}
}  // namespace Toolkit
