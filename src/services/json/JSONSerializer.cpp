/*
 * Holds the serializer's helpers that need no template: two log messages for types it cannot
 * handle and the parser for integer map keys.
 */
#include "services/json/JSONSerializer.h"

#include <charconv>

#include "platform/engine/Log.h"

namespace JsonSerializerDetail
{
void WarnUnsupported(std::string_view typeName)
{
    Engine::Log::Warning("cannot serialize type " + std::string(typeName));
    Engine::Log::Warning("supported serialization types are string, int, float, bool");
}

void ErrorKeyType(std::string_view typeName)
{
    Engine::Log::Error("unsupported dictionary key type" + std::string(typeName));
}

bool ParseIntKey(const std::string& key, int32_t& value)
{
    const char* end = key.data() + key.size();
    // The number must fill the whole key: "12" gives 12, while "12x" and "+1" are refused.
    auto [ptr, error] = std::from_chars(key.data(), end, value);
    if (key.empty() || error != std::errc() || ptr != end)
    {
        // One bad key loses only its own entry.
        Engine::Log::Error("JSONSerializer: dictionary key '" + key + "' is not an integer; entry skipped");
        return false;
    }
    return true;
}
}  // namespace JsonSerializerDetail
