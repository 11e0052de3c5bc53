// Feeds arbitrary bytes to the frame reader in arbitrary pieces, frame after frame, the way the
// receive loop does, with the clock moving between pieces.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/HSMessage.h"
#include "platform/engine/IClock.h"
#include "platform/engine/Log.h"
#include "platform/io/IByteStream.h"
#include "platform/io/Zlib.h"

namespace
{
class FuzzClock final : public Engine::IClock
{
public:
    double Seconds() const override { return seconds; }
    std::chrono::system_clock::time_point UtcNow() const override { return {}; }
    std::chrono::seconds UtcOffset() const override { return std::chrono::seconds(0); }
    void SleepUntil(double until) override { seconds = std::max(seconds, until); }

    double seconds = 0;
};

// The first byte of the input chooses the piece size; the bytes after it are the stream.
class PieceStream final : public IO::IByteStream
{
public:
    PieceStream(const uint8_t* data, std::size_t size, std::size_t piece)
        : _data(data), _size(size), _piece(piece)
    {
    }

    // Lets the next piece "arrive".
    bool Arrive()
    {
        if (_arrived >= _size)
            return false;
        _arrived = std::min(_size, _arrived + _piece);
        return true;
    }

    int32_t Available() override { return static_cast<int32_t>(_arrived - _offset); }
    int32_t Read(uint8_t* buffer, int32_t count) override
    {
        const std::size_t take = std::min(static_cast<std::size_t>(count), _arrived - _offset);
        std::copy_n(_data + _offset, take, buffer);
        _offset += take;
        return static_cast<int32_t>(take);
    }

private:
    const uint8_t* _data;
    std::size_t _size;
    std::size_t _piece;
    std::size_t _arrived = 0;
    std::size_t _offset = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool quiet = (Engine::Log::SetConsoleLevel(Engine::ConsoleLevel::None), true);
    (void)quiet;
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    PieceStream stream(data + 1, size - 1, piece);
    FuzzClock clock;
    // A small bound keeps inflation cheap while still exercising the limit.
    constexpr std::size_t maxInflated = 256 * 1024;

    std::optional<HSServer::HSMessage> message(std::in_place, clock, maxInflated);
    try
    {
        while (stream.Arrive())
        {
            for (;;)
            {
                while (message->Read(stream) && message->State != HSServer::HSMessageState::Done)
                {
                }
                if (message->State == HSServer::HSMessageState::Done)
                {
                    if (message->Data.size() > maxInflated)
                        __builtin_trap();
                    message.emplace(clock, maxInflated);
                    continue;
                }
                break;
            }
            if (message->IsError)
                return 0;
            clock.seconds += 1;
        }
    }
    catch (const IO::ZlibException&)
    {
    }
    return 0;
}
