#include "platform/io/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace IO
{
namespace
{
std::string ZlibMessage(const char* what, int code, const z_stream& stream)
{
    std::string text = std::string(what) + ": ";
    if (stream.msg != nullptr)
        text += stream.msg;
    else
        text += "error " + std::to_string(code);
    return text;
}

// zlib counts in uInt; feed larger buffers in pieces.
constexpr std::size_t MaxChunk = std::numeric_limits<uInt>::max() / 2;
}  // namespace

std::vector<uint8_t> Zlib::Inflate(const uint8_t* data, std::size_t size, std::size_t maxOutput)
{
    z_stream stream{};
    int code = inflateInit(&stream);
    if (code != Z_OK)
        throw ZlibException(ZlibMessage("inflateInit", code, stream));

    std::vector<uint8_t> output;
    std::size_t inputLeft = size;
    const uint8_t* input = data;
    uint8_t chunk[16384];
    for (;;)
    {
        if (stream.avail_in == 0 && inputLeft > 0)
        {
            const std::size_t take = std::min(inputLeft, MaxChunk);
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = static_cast<uInt>(take);
            input += take;
            inputLeft -= take;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR)
        {
            const std::string message = ZlibMessage("inflate", code, stream);
            inflateEnd(&stream);
            throw ZlibException(message);
        }
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (produced > maxOutput - output.size())
        {
            inflateEnd(&stream);
            throw ZlibException("inflate: output exceeds the limit of " + std::to_string(maxOutput) +
                                " bytes");
        }
        output.insert(output.end(), chunk, chunk + produced);
        if (code == Z_STREAM_END)
            break;
        // No progress possible: the input ran out before the stream ended.
        if (produced == 0 && stream.avail_in == 0 && inputLeft == 0)
        {
            inflateEnd(&stream);
            throw ZlibException("inflate: unexpected end of stream");
        }
    }
    inflateEnd(&stream);
    return output;
}

std::vector<uint8_t> Zlib::Deflate(const uint8_t* data, std::size_t size, int level)
{
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> output(bound);
    const int code = compress2(output.data(), &bound, data, static_cast<uLong>(size), level);
    if (code != Z_OK)
        throw ZlibException("compress: error " + std::to_string(code));
    output.resize(bound);
    return output;
}
}  // namespace IO
