#pragma once

#include <memory>

namespace DictionaryInfo
{
class Obtains;

// A level of a level table: what obtaining it takes.
class ILevel
{
public:
    virtual ~ILevel() = default;
    // Null when the level names no way of obtaining it.
    virtual const std::shared_ptr<DictionaryInfo::Obtains>& Obtains() const = 0;
};
}  // namespace DictionaryInfo
