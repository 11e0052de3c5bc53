#pragma once

#include <concepts>
#include <memory>

namespace Data
{
class BaseData;

// A type that mirrors server data over a JSON node (derives from BaseData).
template <class T>
concept Record = std::derived_from<T, BaseData>;

// Builds a record in two phases: the constructor, then the virtual Init(), where the work that
// needs the most-derived overrides runs (C++ does not dispatch virtual calls from a base
// constructor). Always create records through here. Defined in data/BaseData.h.
template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args);
}  // namespace Data
