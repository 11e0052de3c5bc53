// Fills arbitrary patterns, as a downloaded language text may carry, with a fixed set of
// arguments of every kind: TryFormat and Format agree, a fault leaves Format's pattern unchanged,
// and no output passes the cap.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/engine/Log.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Named
{
    std::string ToString() const { return "named"; }
};

template <typename... Args>
void Fill(std::string_view pattern, std::size_t textBytes, const Args&... args)
{
    FormatResult result = TryFormat(pattern, args...);
    std::string formatted = Format(pattern, args...);
    if (result)
    {
        Check(formatted == result.Text);
        Check(result.Text.size() <= MaxFormatExpansion + pattern.size() + textBytes);
    }
    else
    {
        Check(result.Text.empty());
        Check(formatted == pattern);
        Check(result.Position <= pattern.size());
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetConsoleLevel(Engine::ConsoleLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view pattern(reinterpret_cast<const char*>(data), size);
    const std::string text = "Jarl \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";
    const std::optional<std::string> absent;
    const std::chrono::sys_seconds when{std::chrono::seconds(1700000000)};
    const std::chrono::seconds span{93784};

    Fill(pattern, 0);
    Fill(pattern, text.size(), text);
    Fill(pattern, text.size(), int32_t{-42}, text, 3.25);
    Fill(pattern, 0, INT64_MIN, UINT64_MAX, -0.0, 3.4e38f, true, 'x');
    Fill(pattern, 0, when, span, absent, Named{});
    return 0;
}
