/*
 * Gives a track its bundle path and its identity by name; case is ignored in comparing and hashing
 * alike, so equal names hash equally.
 */
#include "services/sound/MusicInfo.h"

#include <cctype>
#include <functional>

#include "content/Bundles.h"

namespace Social::Sound
{
namespace
{
std::string Lower(const std::string& text)
{
    std::string lower = text;
    // std::tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
}  // namespace

bool HasFlag(TimeSettingType value, TimeSettingType flag)
{
    const auto bits = static_cast<int32_t>(flag);
    // Needs every bit of flag: 6 has flag 2, as 6 & 2 is 2, but 2 lacks flag 6. None matches any
    // value.
    return (static_cast<int32_t>(value) & bits) == bits;
}

MusicInfo::MusicInfo(const std::string& shortName, enum TimeSettingType timeSettingType)
    : Name(std::string(MusicRoot) + shortName + Bundles::BundleFileExtension),
      TimeSettingType(timeSettingType)
{
}

std::shared_ptr<MusicInfo> MusicInfo::FromShortName(const std::string& shortName)
{
    return std::make_shared<MusicInfo>(shortName, TimeSettingType::PlayFromRandomPlace);
}

size_t MusicInfo::GetHashCode() const
{
    return Name.empty() ? 0 : std::hash<std::string>{}(Lower(Name));
}

bool MusicInfo::Same(const std::shared_ptr<MusicInfo>& a, const std::shared_ptr<MusicInfo>& b)
{
    if (!a || !b)
        return !a && !b;
    return Lower(a->Name) == Lower(b->Name);
}

std::string MusicInfo::NameOf(const std::shared_ptr<MusicInfo>& music)
{
    return music ? music->Name : std::string();
}
}  // namespace Social::Sound
