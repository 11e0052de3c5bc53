#include "net/JSON.h"

#include "net/json/JSONParser.h"
#include "platform/engine/Log.h"

namespace SimpleJson
{
namespace
{
JSONNodePtr Finish(JSONParser::Outcome&& outcome)
{
    if (!outcome.error.empty())
    {
        Engine::Log::Error(outcome.error);
        return nullptr;
    }
    if (outcome.replacedInvalidUtf8)
    {
        Engine::Log::Error("JSON Parse: invalid UTF-8 replaced by U+FFFD");
    }
    return std::move(outcome.result);
}

bool FinishTry(JSONParser::Outcome&& outcome, JSONNodePtr& result, std::string& error)
{
    error = std::move(outcome.error);
    if (!error.empty())
    {
        result = nullptr;
        return false;
    }
    result = std::move(outcome.result);
    return true;
}
}  // namespace

JSONNodePtr JSON::Parse(std::string_view text)
{
    return Finish(JSONParser::ParseText(text));
}

JSONNodePtr JSON::Parse(std::span<const uint8_t> bytes)
{
    return Finish(JSONParser::ParseBytes(bytes));
}

bool JSON::TryParse(std::string_view text, JSONNodePtr& result, std::string& error)
{
    return FinishTry(JSONParser::ParseText(text), result, error);
}

bool JSON::TryParse(std::span<const uint8_t> bytes, JSONNodePtr& result, std::string& error)
{
    return FinishTry(JSONParser::ParseBytes(bytes), result, error);
}
}  // namespace SimpleJson
