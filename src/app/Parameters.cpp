/*
 * Splits the language list into lookup tables on first use and holds the switch behind the
 * interface frame rate. That switch is static, so it applies to every Parameters object and
 * returns to 60 frames on a state reset.
 */
#include "app/Parameters.h"

#include <algorithm>
#include <atomic>

#include "platform/core/StaticState.h"

namespace
{
std::vector<std::string> SplitLanguages()
{
    std::vector<std::string> codes;
    std::string_view text = Parameters::KnownLanguagesString;
    for (;;)
    {
        // At the last code no comma is found, and substr with npos takes the rest, so the code is
        // added before the loop ends.
        const size_t comma = text.find(',');
        codes.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return codes;
}

// Atomic, so one thread may set it while another reads the frame rate.
std::atomic<bool> ui30Fps{false};

STATIC_STATE_RESET(Parameters, [] { ui30Fps.store(false); });
}  // namespace

const std::vector<std::string>& Parameters::KnownLanguages()
{
    static const std::vector<std::string> codes = SplitLanguages();
    return codes;
}

const std::vector<std::string>& Parameters::AllianceKnownLanguages()
{
    static const std::vector<std::string> codes = SplitLanguages();
    return codes;
}

bool Parameters::IsKnownLanguage(const std::string& code)
{
    const auto& codes = KnownLanguages();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

int32_t Parameters::UIFramerate() const
{
    return ui30Fps.load() ? 30 : 60;
}

void Parameters::SetUI30FpsEnabled(bool enabled)
{
    ui30Fps.store(enabled);
}
