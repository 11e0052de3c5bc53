#include "net/HSMessage.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/engine/IClock.h"
#include "platform/engine/Log.h"
#include "platform/io/IByteStream.h"
#include "platform/io/Zlib.h"

namespace HSServer
{
HSMessage::HSMessage(const Engine::IClock& clock, std::size_t maxInflatedSize)
    : _clock(clock), _maxInflatedSize(maxInflatedSize), _receiveTime(clock.Seconds())
{
}

double HSMessage::Now() const
{
    return _clock.Seconds();
}

bool HSMessage::Read(IO::IByteStream& stream)
{
    switch (State)
    {
        case HSMessageState::Header:
        {
            if (stream.Available() >= 8)
                return ReadHeader(stream);
            if (!ReadByte(stream, _header))
                return NoProgress();
            if (_header != Settings::HeaderMagic)
            {
                IsError = true;
                Engine::Log::Error(Format("HSMessage.Read: bad header {0}", _header));
                return false;
            }
            Advance(HSMessageState::Options);
            return true;
        }
        case HSMessageState::Options:
            if (!ReadByte(stream, _options))
                return NoProgress();
            Advance(HSMessageState::Sender);
            return true;
        case HSMessageState::Sender:
            if (!ReadByte(stream, _sender))
                return NoProgress();
            Advance(HSMessageState::Receiver);
            return true;
        case HSMessageState::Receiver:
            if (!ReadByte(stream, _receiver))
                return NoProgress();
            _dataReaded = 0;
            Advance(HSMessageState::Size);
            return true;
        case HSMessageState::Size:
            return ReadSize(stream);
        case HSMessageState::Data:
            return ReadData(stream);
        case HSMessageState::Done:
            return false;
    }
    return false;
}

bool HSMessage::ReadByte(IO::IByteStream& stream, int32_t& field)
{
    if (stream.Available() <= 0)
        return false;
    uint8_t byte = 0;
    if (stream.Read(&byte, 1) != 1)
        return false;
    field = byte;
    return true;
}

bool HSMessage::ReadSize(IO::IByteStream& stream)
{
    const int32_t available = stream.Available();
    if (available > 0)
    {
        const int32_t wanted = std::min<int32_t>(available, 4 - _dataReaded);
        const int32_t read = stream.Read(_sizeData + _dataReaded, wanted);
        if (read > 0)
        {
            _dataReaded += read;
            _receiveTime = Now();
        }
    }
    if (_dataReaded < 4)
        return NoProgress();

    return TakeSize();
}

bool HSMessage::ReadHeader(IO::IByteStream& stream)
{
    uint8_t header[8];
    int32_t got = 0;
    while (got < 8)
    {
        const int32_t read = stream.Read(header + got, 8 - got);
        if (read <= 0)
            return NoProgress();
        got += read;
    }
    _header = header[0];
    if (_header != Settings::HeaderMagic)
    {
        IsError = true;
        Engine::Log::Error(Format("HSMessage.Read: bad header {0}", _header));
        return false;
    }
    _options = header[1];
    _sender = header[2];
    _receiver = header[3];
    std::copy(header + 4, header + 8, _sizeData);
    return TakeSize();
}

bool HSMessage::TakeSize()
{
    _size = static_cast<int32_t>(
        static_cast<uint32_t>(_sizeData[0]) << 24 | static_cast<uint32_t>(_sizeData[1]) << 16 |
        static_cast<uint32_t>(_sizeData[2]) << 8 | static_cast<uint32_t>(_sizeData[3]));
    // A size past the limit would make any peer able to have us allocate at will.
    if (_size <= 0 || _size > Settings::ServerResponseSizeLimit)
    {
        IsError = true;
        Engine::Log::Error(Format("HSMessage.Read: bad message size {0}", _size));
        return false;
    }
    Data.resize(static_cast<std::size_t>(_size));
    _dataReaded = 0;
    Advance(HSMessageState::Data);
    return true;
}

std::span<uint8_t> HSMessage::Unfilled()
{
    if (State != HSMessageState::Data)
        return {};
    return std::span<uint8_t>(Data.data() + _dataReaded, static_cast<std::size_t>(_size - _dataReaded));
}

void HSMessage::Filled(std::size_t count)
{
    if (State != HSMessageState::Data || count == 0)
        return;
    _dataReaded += static_cast<int32_t>(std::min(count, static_cast<std::size_t>(_size - _dataReaded)));
    _receiveTime = Now();
    if (_dataReaded == _size)
        Complete();
}

void HSMessage::Complete()
{
    if (IsDataCompressed())
        UncompressData();
    Advance(HSMessageState::Done);
}

bool HSMessage::ReadData(IO::IByteStream& stream)
{
    const int32_t available = stream.Available();
    if (available > 0)
    {
        const int32_t wanted = std::min<int32_t>(available, _size - _dataReaded);
        const int32_t read = stream.Read(Data.data() + _dataReaded, wanted);
        if (read > 0)
        {
            _dataReaded += read;
            _receiveTime = Now();
        }
    }
    if (_dataReaded < _size)
        return NoProgress();
    Complete();
    return true;
}

void HSMessage::UncompressData()
{
    if (Data.size() <= static_cast<std::size_t>(Settings::CompressedLengthSize))
    {
        IsError = true;
        Engine::Log::Error(Format(
            "HSMessage.UncompressData: data size in smaller than compressed header: {0}", Data.size()));
        return;
    }
    // The 4-byte field in front of the stream is not needed: the stream ends by itself.
    Data = IO::Zlib::Inflate(Data.data() + Settings::CompressedLengthSize,
                             Data.size() - static_cast<std::size_t>(Settings::CompressedLengthSize),
                             _maxInflatedSize);
}

void HSMessage::Advance(HSMessageState next)
{
    State = next;
    _receiveTime = Now();
}

bool HSMessage::NoProgress()
{
    if (Now() - _receiveTime > TimeoutSeconds)
        IsError = true;
    return false;
}
}  // namespace HSServer
