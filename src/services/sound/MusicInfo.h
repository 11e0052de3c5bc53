#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Social::Sound
{
enum class TimeSettingType : int32_t
{
    None = 0,
    PlayFromRandomPlace = 1,
    SaveLastPosition = 2,
    RestoreLastPosition = 4,
    SaveAndRestoreLastPosition = 6,
};

bool HasFlag(TimeSettingType value, TimeSettingType flag);

// A music track: the full path of its bundle and where it starts. Shared and mutable: the
// catalogue's tracks carry their saved position between plays.
class MusicInfo
{
public:
    static constexpr const char* MusicRoot = "resources/sounds/musics/";

    // Name = MusicRoot + short name + the bundle-file extension.
    MusicInfo(const std::string& shortName, TimeSettingType timeSettingType);

    // A short name as a track that starts at a random place.
    static std::shared_ptr<MusicInfo> FromShortName(const std::string& shortName);

    std::string Name;
    ::Social::Sound::TimeSettingType TimeSettingType = ::Social::Sound::TimeSettingType::None;
    std::optional<float> LastPosition;

    const std::string& ToString() const { return Name; }
    size_t GetHashCode() const;

    // Absent tracks are equal to each other only; names compare ignoring case.
    static bool Same(const std::shared_ptr<MusicInfo>& a, const std::shared_ptr<MusicInfo>& b);
    // The track's name, or "" without one.
    static std::string NameOf(const std::shared_ptr<MusicInfo>& music);
};

using MusicInfoPtr = std::shared_ptr<MusicInfo>;
}  // namespace Social::Sound
