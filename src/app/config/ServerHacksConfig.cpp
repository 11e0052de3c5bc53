/*
 * Decides whether an outgoing command is on the configured ignore list. The list is copied once
 * into a hash set, and each query is lower-cased before the lookup. With "sendgift" listed,
 * "SendGift" matches; an entry written "SendGift" never does.
 */
#include "app/config/ServerHacksConfig.h"

#include <unicode/uchar.h>

#include "platform/core/Utf16.h"

namespace Configs
{
namespace
{
// Lower case by the invariant culture's simple mapping, one code point at a time.
std::string ToLowerInvariant(std::string_view text)
{
    // Plain ASCII text takes a short path that needs no UTF-16 conversion or ICU call.
    bool ascii = true;
    for (const char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
    {
        std::string lower(text);
        for (char& c : lower)
        {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return lower;
    }
    const std::u16string units = Utf16::FromUtf8(text);
    std::string lower;
    lower.reserve(text.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        char32_t code = units[i];
        // A surrogate pair is joined into one code point before mapping, and the extra increment
        // skips its second half. Lower-casing the halves separately would leave such letters
        // unchanged.
        if (Utf16::IsHighSurrogate(code) && i + 1 < units.size() && Utf16::IsLowSurrogate(units[i + 1]))
        {
            code = Utf16::CombineSurrogates(code, units[i + 1]);
            ++i;
        }
        Utf16::AppendUtf8(lower, static_cast<char32_t>(u_tolower(static_cast<UChar32>(code))));
    }
    return lower;
}
}  // namespace

const std::unordered_set<std::string>& ServerHacksConfig::IgnoreToSendCommands() const
{
    // Later calls reuse the set, so it keeps the list as it was at the first read.
    if (!_ignoreToSendCommands)
    {
        std::unordered_set<std::string> commands;
        // Held here: for an absent key the list is a temporary that nothing else keeps.
        const auto list = GetCachedNonNullList<std::string>("ignoreToSend");
        for (const std::string& command : *list)
            commands.insert(command);
        _ignoreToSendCommands = std::move(commands);
    }
    return *_ignoreToSendCommands;
}

bool ServerHacksConfig::IsIgnoreToSendCommand(std::string_view command) const
{
    const std::unordered_set<std::string>& commands = IgnoreToSendCommands();
    // With nothing listed, the lower-casing is skipped.
    if (commands.empty())
        return false;
    return commands.contains(ToLowerInvariant(command));
}
}  // namespace Configs
