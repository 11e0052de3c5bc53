/*
 * Answers with the identifier from the first source that has one: the text fixed for the run, the
 * copy in memory, the file in the data folder, or fresh random bytes. What the file or the
 * generator yields is kept in memory, so later calls skip the disk. A fixed text only hides the
 * other sources, and clearing it brings them back.
 */
#include "app/DeviceIdentity.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/StorageHelper.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/io/SecureRandom.h"

namespace
{
struct State
{
    std::string fixed;
    std::optional<std::string> stored;
};

State& TheState()
{
    static State state;
    return state;
}

STATIC_STATE_RESET(DeviceIdentity, [] { TheState() = State(); });

std::string Trim(std::string text)
{
    const auto blank = [](char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    // A text of blanks only ends up empty, which the caller treats as no identifier.
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    return text.substr(first);
}

std::string NewIdentifier()
{
    std::array<uint8_t, 16> bytes{};
    IO::SecureRandom::Fill(bytes);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes)
    {
        // High half first: byte 0xA7 becomes "a7", so 16 bytes give 32 characters.
        text.push_back(Hex[byte >> 4]);
        text.push_back(Hex[byte & 0x0F]);
    }
    return text;
}

// Written at once, through a temporary file and a rename: the profile saved after it is
// readable only with this identifier.
bool Store(const std::filesystem::path& path, const std::string& identifier)
{
    std::error_code error;
    // The error is not looked at here; a missing folder shows below, when the temporary file
    // cannot be opened.
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << identifier;
        // Pushes the buffered text out so that a failed write shows in the stream state before the
        // existing file is replaced. The block then closes the stream ahead of the rename.
        file.flush();
        if (!file)
            return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
}  // namespace

std::string DeviceIdentity::UniqueIdentifier()
{
    State& state = TheState();
    if (!state.fixed.empty())
        return state.fixed;
    if (state.stored)
        return *state.stored;

    const std::optional<std::filesystem::path> path = StorageHelper::FullPath(FileName);
    if (path)
    {
        std::ifstream file(*path, std::ios::binary);
        if (file)
        {
            std::stringstream text;
            text << file.rdbuf();
            std::string identifier = Trim(text.str());
            if (!identifier.empty())
            {
                state.stored = identifier;
                return identifier;
            }
            Engine::Log::Warning("The stored device identifier is empty; making a new one");
        }
    }
    std::string identifier = NewIdentifier();
    if (!path || !Store(*path, identifier))
        Engine::Log::Error("The device identifier could not be stored; it lasts for this run only");
    // Kept even when storing failed, so later calls in this run get the same identifier.
    state.stored = identifier;
    return identifier;
}

void DeviceIdentity::SetUniqueIdentifier(std::string identifier)
{
    TheState().fixed = std::move(identifier);
}
