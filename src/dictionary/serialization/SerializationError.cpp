#include "dictionary/serialization/SerializationError.h"

namespace Serialization
{
namespace
{
void Append(const std::exception& error, std::string& text)
{
    if (!text.empty())
        text += " -> ";
    text += error.what();
    try
    {
        std::rethrow_if_nested(error);
    }
    catch (const std::exception& inner)
    {
        Append(inner, text);
    }
    catch (...)
    {
        text += " -> unknown error";
    }
}
}  // namespace

std::string DescribeError(const std::exception& error)
{
    std::string text;
    Append(error, text);
    return text;
}
}  // namespace Serialization
