// Feeds arbitrary bytes to the preference store as its file. Any file may fail to read, but only
// with an error (the store starts empty). A file that reads must save, and the saved file must
// read again and save to the same bytes.
//
// The store reads only through OpenFile, so each input goes through a file in a private folder
// (under /dev/shm where it exists, to keep the writes' flushes cheap).

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"

namespace
{
std::filesystem::path Folder()
{
    static const std::filesystem::path folder = []
    {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error))
        {
            base = std::filesystem::temp_directory_path();
        }
        auto path = base / ("norveks-preference-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, error);
        return path;
    }();
    return folder;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A key no input can hold (keys are read from JSON texts, which the writer sorts), set to make
// the store write.
const std::string Marker = "\x7f\x7f-fuzz-marker";

bool SaveWithMarker()
{
    Engine::PreferenceStore::SetInt(Marker, 1);
    return Engine::PreferenceStore::Save();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetConsoleLevel(Engine::ConsoleLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto path = Folder() / "prefs.json";
    std::error_code ignored;
    Engine::PreferenceStore::Close();
    std::filesystem::remove(path.string() + ".corrupt", ignored);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!Engine::PreferenceStore::OpenFile(path))
    {
        // Moved aside, and the store is empty.
        if (std::filesystem::exists(path, ignored) || Engine::PreferenceStore::HasKey(Marker))
        {
            std::abort();
        }
        Engine::PreferenceStore::Close();
        return 0;
    }
    if (!SaveWithMarker())
    {
        std::abort();
    }
    const std::string first = ReadAll(path);
    Engine::PreferenceStore::Close();
    if (!Engine::PreferenceStore::OpenFile(path) || Engine::PreferenceStore::GetInt(Marker) != 1)
    {
        std::abort();
    }
    Engine::PreferenceStore::DeleteKey(Marker);
    if (!SaveWithMarker() || ReadAll(path) != first)
    {
        std::abort();
    }
    Engine::PreferenceStore::Close();
    return 0;
}
