/*
 * Keeps an append-only list of calls that the query methods scan from the start or the end,
 * comparing whole, case-sensitive names.
 */
#include "platform/device/CallRecorder.h"

#include <utility>

namespace Device
{
void CallRecorder::Record(std::string name, std::vector<std::string> args)
{
    _calls.push_back({std::move(name), std::move(args)});
}

size_t CallRecorder::Count(std::string_view name) const
{
    size_t count = 0;
    for (const Call& call : _calls)
    {
        if (call.name == name)
            ++count;
    }
    return count;
}

std::vector<std::string> CallRecorder::LastArgs(std::string_view name) const
{
    // Searches backwards so that the newest match wins. A call recorded without arguments gives
    // the same empty result as no call.
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
    {
        if (it->name == name)
            return it->args;
    }
    return {};
}

std::vector<std::string> CallRecorder::Names() const
{
    std::vector<std::string> names;
    names.reserve(_calls.size());
    for (const Call& call : _calls)
        names.push_back(call.name);
    return names;
}
}  // namespace Device
