#pragma once

#include <cstddef>
#include <cstdint>

namespace HSServer
{
// Protocol constants of the framed connection.
struct Settings
{
    // First byte of every frame.
    static constexpr uint8_t HeaderMagic = 6;
    // Options bit: the payload is compressed.
    static constexpr uint8_t HeaderCompressed = 1;
    // Options bit for an enciphered payload; never set by the client, not tested on receipt.
    static constexpr uint8_t HeaderEncrypted = 2;
    // Bytes in front of a compressed stream.
    static constexpr int32_t CompressedLengthSize = 4;
    // Largest payload a frame may announce.
    static constexpr int32_t ServerResponseSizeLimit = 1048576;
    // Seconds; the session's ping carries it out.
    static constexpr int32_t KeepAlivePeriod = 30;

    // Default bound on what one compressed payload may inflate to: what a real state burst needs.
    static constexpr std::size_t MaxInflatedSize = 16u * 1024u * 1024u;
    // Default bound on the received payload bytes waiting for the owner's callback; beyond it the
    // connection reads no further frame until the callback has caught up.
    static constexpr std::size_t MaxQueuedBytes = 4u * 1024u * 1024u;
    // Socket receive buffer of a connection.
    static constexpr int32_t ReceiveBufferSize = 20480;
    // Default seconds a frame may wait for room in the socket before it is given up.
    static constexpr double SendTimeoutSeconds = 30;
};
}  // namespace HSServer
