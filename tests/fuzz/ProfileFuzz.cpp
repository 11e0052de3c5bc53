// Reads arbitrary input as a stored local profile: as the Base64 text of the file, and as the
// raw bytes behind it (so that the header, salt length and cipher text are reached directly).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "app/DeviceIdentity.h"
#include "app/Game.h"
#include "net/JSON.h"
#include "platform/engine/Log.h"
#include "platform/io/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = []
    {
        Engine::Log::SetConsoleLevel(Engine::ConsoleLevel::None);
        DeviceIdentity::SetUniqueIdentifier("fuzz-device");
        return true;
    }();
    (void)setUp;

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto plain = Game::DecryptStoredProfile(text))
        (void)SimpleJson::JSON::Parse(*plain);
    if (auto plain = Game::DecryptStoredProfile(IO::Base64::Encode(std::span<const uint8_t>(data, size))))
        (void)SimpleJson::JSON::Parse(*plain);
    return 0;
}
