#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// The state-machine animator as a state model: the current state and the parameters.
class Animator : public Engine::Behaviour
{
public:
    float speed = 1;
    static void DescribeFields(FieldList& fields);

    void Play(std::string_view state) { _state = std::string(state); }
    const std::string& CurrentState() const { return _state; }
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name) { SetBool(name, true); }
    void ResetTrigger(std::string_view name) { SetBool(name, false); }

private:
    struct Parameter
    {
        std::string name;
        double value = 0;
    };
    Parameter& Get(std::string_view name);
    const Parameter* Find(std::string_view name) const;

    std::string _state;
    std::vector<Parameter> _parameters;
};
}  // namespace Toolkit
