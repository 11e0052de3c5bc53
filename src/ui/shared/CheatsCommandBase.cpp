/*
 * Cuts a typed line into text parts, converts parts to values and announces lines through one
 * shared event. GetParameters makes the parts, GetParam picks one by index, and the parsers here
 * convert it, giving false or 0 for bad text instead of an error.
 */
#include "ui/shared/CheatsCommandBase.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/StaticState.h"

namespace
{
Event<std::string>& ExecutedEvent()
{
    static auto* executed = new Event<std::string>;
    return *executed;
}

STATIC_STATE_RESET(CheatsCommandBase, [] { ExecutedEvent().Clear(); });

bool IsBlank(char c)
{
    // The cast is needed because isspace is undefined for negative char values.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The number's text without surrounding white space or a leading plus.
std::string_view NumberText(const std::string& text)
{
    std::string_view view(text);
    while (!view.empty() && IsBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back()))
        view.remove_suffix(1);
    // from_chars takes a minus but no plus, so "+5" becomes "5". "+-5" keeps its plus and
    // therefore fails to parse instead of passing as -5.
    if (view.size() > 1 && view.front() == '+' && view[1] != '-')
        view.remove_prefix(1);
    return view;
}

template <class T>
T Parse(const std::string& text)
{
    const std::string_view view = NumberText(text);
    T value{};
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be used up: "12a" gives 0, and so does "3000000000" as an int32_t, which
    // is out of range.
    if (error != std::errc() || end != view.data() + view.size())
        return T{};
    if constexpr (std::is_floating_point_v<T>)
    {
        // from_chars also reads "inf" and "nan"; these count as bad text.
        if (!std::isfinite(value))
            return T{};
    }
    return value;
}
}  // namespace

Event<std::string>& CheatsCommandBase::Executed()
{
    return ExecutedEvent();
}

std::string CheatsCommandBase::ToString() const
{
    std::string text = Command + "(";
    const auto types = GetParametersType();
    for (size_t i = 0; i < types.size(); ++i)
        text += (i ? "," : "") + types[i];
    return text + ")";
}

void CheatsCommandBase::Exec(const std::string& input)
{
    // The base has no action of its own, so an override that does not call it must raise the event
    // itself.
    Executed().Invoke(input);
}

std::vector<std::string> CheatsCommandBase::GetParameters(std::string_view input, int32_t count)
{
    std::vector<std::string> parts;
    size_t at = 0;
    size_t end = input.size();
    while (at < end && IsBlank(input[at]))
        ++at;
    while (end > at && IsBlank(input[end - 1]))
        --end;
    while (at < end && count > 0)
    {
        while (at < end && input[at] == ' ')
            ++at;
        if (at >= end)
            break;
        // With a count of 2, "a b c d" gives "a" and "b c d".
        if (static_cast<int32_t>(parts.size()) == count - 1)
        {
            parts.emplace_back(input.substr(at, end - at));
            break;
        }
        size_t next = input.find(' ', at);
        // The search runs over the untrimmed input, so it can find a space behind the trimmed end.
        // For "ab" followed by a tab and a space it finds 3, which is pulled back to 2.
        if (next == std::string_view::npos || next > end)
            next = end;
        parts.emplace_back(input.substr(at, next - at));
        at = next;
    }
    return parts;
}

bool CheatsCommandBase::ParseBool(const std::string& text)
{
    if (text == "1")
        return true;
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

int32_t CheatsCommandBase::ParseInt32(const std::string& text)
{
    return Parse<int32_t>(text);
}

int64_t CheatsCommandBase::ParseInt64(const std::string& text)
{
    return Parse<int64_t>(text);
}

float CheatsCommandBase::ParseFloat(const std::string& text)
{
    return Parse<float>(text);
}

double CheatsCommandBase::ParseDouble(const std::string& text)
{
    return Parse<double>(text);
}
