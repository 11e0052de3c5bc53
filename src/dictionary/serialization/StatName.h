#pragma once

#include <string>
#include <string_view>

namespace Serialization
{
// The statistics name of a field as a record declares it: normally the field's own name,
// written after the record's class name ("Level" in a CounselorSkillRequirement is
// "CounselorSkillRequirement.Level"); a fixed name is written as given ("AwardBase.Type").
class StatName
{
public:
    constexpr StatName(const char* name) : _name(name) {}
    constexpr StatName(std::string_view name) : _name(name) {}

    static constexpr StatName Fixed(std::string_view name)
    {
        StatName result(name);
        result._fixed = true;
        return result;
    }

    std::string For(std::string_view className) const
    {
        if (_fixed)
            return std::string(_name);
        std::string full;
        full.reserve(className.size() + 1 + _name.size());
        full.append(className).append(".").append(_name);
        return full;
    }

private:
    std::string_view _name;
    bool _fixed = false;
};
}  // namespace Serialization
