#include "app/TypeRegistration.h"

#include "app/ClassInfo.h"
#include "app/UtilsHelper.h"

namespace SimpleIoC
{
TypeRegistration::TypeRegistration(const ClassInfo& type, std::string name)
    : _type(&type), _name(std::move(name)), _hashCode(Utils::Helper::GetDeterministicHashCode(Signature()))
{
}

std::string TypeRegistration::Signature() const
{
    if (_name.empty())
        return _type->FullName();
    return _type->FullName() + "|" + _name;
}
}  // namespace SimpleIoC
