#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Serialization
{
// A dictionary file or record that cannot be read: end of data, a bad count, a bad string
// length, an unknown family code. Loaders wrap it with the entry's name (std::throw_with_nested),
// so the whole chain is kept.
class SerializationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The messages of an error and of every error nested in it, outermost first, joined by " -> ".
std::string DescribeError(const std::exception& error);
}  // namespace Serialization
