#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/HSSettings.h"

namespace Engine
{
class IClock;
}  // namespace Engine

namespace IO
{
class IByteStream;
}  // namespace IO

namespace HSServer
{
enum class HSMessageState : int32_t
{
    Header = 0,
    Options = 1,
    Sender = 2,
    Receiver = 3,
    Size = 4,
    Data = 5,
    Done = 6,
};

// One incoming frame, read a step at a time from a stream that never blocks. A frame that makes
// no progress for TimeoutSeconds is an error; every piece that arrives restarts that clock.
class HSMessage
{
public:
    static constexpr int32_t TimeoutSeconds = 15;

    // The clock must outlive the message.
    explicit HSMessage(const Engine::IClock& clock, std::size_t maxInflatedSize = Settings::MaxInflatedSize);

    // One step of the current state; true when it made complete progress. When the whole 8-byte
    // header has arrived it is taken in one read, straight to the payload. A compressed payload
    // is inflated when its last byte arrives; a failure to inflate throws IO::ZlibException.
    // Stream failures propagate.
    bool Read(IO::IByteStream& stream);

    // While the payload is arriving: the part of it still to come, for a caller that reads the
    // socket straight into it. Empty in any other state.
    std::span<uint8_t> Unfilled();
    // Notes that `count` bytes were written at the start of Unfilled(); the frame completes (and
    // inflates) when that was the rest. Throws IO::ZlibException as Read does.
    void Filled(std::size_t count);

    bool IsDataCompressed() const { return (_options & Settings::HeaderCompressed) != 0; }
    int32_t Header() const { return _header; }
    int32_t Options() const { return _options; }
    int32_t Sender() const { return _sender; }
    int32_t Receiver() const { return _receiver; }
    int32_t Size() const { return _size; }

    // The payload (inflated once the frame is done).
    std::vector<uint8_t> Data;
    HSMessageState State = HSMessageState::Header;
    bool IsError = false;

private:
    bool ReadHeader(IO::IByteStream& stream);
    // The announced size: false (logged) when it is not acceptable.
    bool TakeSize();
    void Complete();
    bool ReadByte(IO::IByteStream& stream, int32_t& field);
    bool ReadSize(IO::IByteStream& stream);
    bool ReadData(IO::IByteStream& stream);
    void UncompressData();
    void Advance(HSMessageState next);
    // Called when a step made no complete progress.
    bool NoProgress();
    double Now() const;

    const Engine::IClock& _clock;
    std::size_t _maxInflatedSize;
    int32_t _header = 0;
    int32_t _options = 0;
    int32_t _sender = 0;
    int32_t _receiver = 0;
    int32_t _size = 0;
    double _receiveTime;
    int32_t _dataReaded = 0;
    uint8_t _sizeData[4] = {};
};
}  // namespace HSServer
