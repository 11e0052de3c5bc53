#include "net/PointBase.h"

namespace Quorvel::Norveks::Server::API
{
namespace
{
// Two's-complement wrap as the server's 32-bit arithmetic does, without signed overflow.
int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

int32_t PointBase::Iso2GridX() const
{
    return Sub(X, Add(Y, 1) / 2);
}

int32_t PointBase::Iso2GridY() const
{
    return Sub(Add(X, Y), Add(Y, 1) / 2);
}

int32_t PointBase::Grid2IsoX() const
{
    return Add(X, Add(Sub(Y, X), 1) / 2);
}

int32_t PointBase::Grid2IsoY() const
{
    return Sub(Y, X);
}
}  // namespace Quorvel::Norveks::Server::API
