#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Device
{
// The calls a headless device service was given, in order, for tests to read. Each call is its
// operation's name and its arguments as text.
class CallRecorder
{
public:
    struct Call
    {
        std::string name;
        std::vector<std::string> args;

        bool operator==(const Call&) const = default;
    };

    void Record(std::string name, std::vector<std::string> args = {});

    const std::vector<Call>& Calls() const { return _calls; }
    // Calls of that operation.
    size_t Count(std::string_view name) const;
    // The arguments of the last call of that operation; empty when there was none.
    std::vector<std::string> LastArgs(std::string_view name) const;
    // The operation names in order.
    std::vector<std::string> Names() const;
    void Clear() { _calls.clear(); }

private:
    std::vector<Call> _calls;
};
}  // namespace Device
