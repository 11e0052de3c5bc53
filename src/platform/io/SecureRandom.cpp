#include "platform/io/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace IO
{
void SecureRandom::Fill(std::span<uint8_t> bytes)
{
    while (!bytes.empty())
    {
        const size_t chunk = std::min(bytes.size(), static_cast<size_t>(std::numeric_limits<int>::max()));
        if (RAND_bytes(bytes.data(), static_cast<int>(chunk)) != 1)
            throw std::runtime_error("the random source failed");
        bytes = bytes.subspan(chunk);
    }
}
}  // namespace IO
