#include "platform/device/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Device
{
namespace
{
// ISO 639-1 codes (and the old ones Java still reports: "iw", "in", "mo") to the platform's
// languages. Serbian, Croatian and Bosnian are the one Serbo-Croatian of the platform.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 48> Languages{{
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"mo", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
}};

std::string Lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

SystemLanguage Chinese(std::string_view rest)
{
    // Region or script after the language: "_CN", "_SG", "_Hans" simplified; "_TW", "_HK",
    // "_MO", "_Hant" traditional.
    const std::string lower = Lower(rest);
    for (std::string_view mark : {"hant", "tw", "hk", "mo"})
    {
        if (lower.find(mark) != std::string::npos)
            return SystemLanguage::ChineseTraditional;
    }
    for (std::string_view mark : {"hans", "cn", "sg"})
    {
        if (lower.find(mark) != std::string::npos)
            return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
}
}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale)
{
    // "ll[_CC][.codeset][@modifier]"; a LANGUAGE-style list "de:en" takes its first entry.
    locale = locale.substr(0, locale.find(':'));
    const size_t end = locale.find_first_of("_-.@");
    const std::string language = Lower(locale.substr(0, end));
    if (language.empty() || language == "c" || language == "posix")
        return SystemLanguage::Unknown;
    if (language == "zh" || language == "zho" || language == "chi")
        return Chinese(end == std::string_view::npos ? std::string_view{} : locale.substr(end));
    for (const auto& [code, value] : Languages)
    {
        if (code == language)
            return value;
    }
    return SystemLanguage::Unknown;
}
}  // namespace Device
