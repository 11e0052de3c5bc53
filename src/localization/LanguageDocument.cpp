/*
 * Turns raw file text into a JSON object, or gives null and a reason. The checks run from cheap to
 * costly: encoding, blank text, parse, then the kind of the root.
 */
#include "localization/LanguageDocument.h"

#include <utf8.h>

#include "net/JSON.h"

namespace
{
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}
}  // namespace

SimpleJson::JSONNodePtr LanguageDocument::Parse(std::string_view text, std::string& error)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    if (!utf8::is_valid(text.begin(), text.end()))
    {
        error = "the file is not UTF-8 text";
        return nullptr;
    }
    // Checked after the mark is removed, so a file of only a mark and spaces counts as empty.
    if (IsBlank(text))
    {
        error = "the file is empty";
        return nullptr;
    }
    SimpleJson::JSONNodePtr document;
    if (!SimpleJson::JSON::TryParse(text, document, error))
        return nullptr;
    // Valid JSON such as an array or a bare number parses but is turned down here.
    if (!document || !document->IsObject())
    {
        error = "the file holds no JSON object";
        return nullptr;
    }
    return document;
}
