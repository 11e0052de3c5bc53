#pragma once

#include <cstdint>

namespace IO
{
// A source of bytes that never blocks: the frame reader asks what is there and takes it.
class IByteStream
{
public:
    virtual ~IByteStream() = default;

    // Bytes that can be read now without waiting.
    virtual int32_t Available() = 0;
    // Reads up to count bytes that are there now; returns how many (0 when none).
    virtual int32_t Read(uint8_t* buffer, int32_t count) = 0;
};
}  // namespace IO
