#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "data/BaseData.h"
#include "net/JSONClass.h"
#include "net/JSONNode.h"

namespace Configs
{
// Base of most configuration sections. A section over a missing node (none, or the JSON null
// node) wraps a new empty object instead, so a section always has an object to read.
class BaseConfig : public Data::BaseData
{
public:
    explicit BaseConfig(SimpleJson::JSONNodePtr node);
};

// The value under the key, or `absent` when the key is missing.
template <Data::ScalarField T>
T ReadOr(const Data::BaseData& record, std::string_view key, T absent)
{
    return record.Contains(key) ? record.ReadField<T>(key) : absent;
}

// The value under the key, or nothing when the key is missing.
template <Data::ScalarField T>
std::optional<T> ReadOptional(const Data::BaseData& record, std::string_view key)
{
    if (!record.Contains(key))
        return std::nullopt;
    return record.ReadField<T>(key);
}

// The section record T under the key of its parent: built once over the child object and
// kept in the parent's record cache. When the parent has no object under the key, a default
// section over a new empty object is stored there, so every later read returns the same
// record. A member that is not an object counts as missing: the file gave nothing to read,
// and storing the default keeps "one record per section" true.
template <class T>
std::shared_ptr<T> GetSection(const Data::BaseData& parent, std::string_view key)
{
    static_assert(std::is_base_of_v<Data::BaseData, T>);
    SimpleJson::JSONNodePtr member;
    if (parent.Node()->TryGetValue(key, member) && member && member->IsObject())
    {
        if (std::shared_ptr<T> section = parent.GetCached<T>(key))
            return section;
    }
    std::shared_ptr<T> section;
    if constexpr (std::is_base_of_v<BaseConfig, T>)
        section = Data::Make<T>(nullptr);
    else
        section = Data::Make<T>(std::make_shared<SimpleJson::JSONClass>());
    // The cache is the record's own bookkeeping; reading a section changes nothing a reader sees.
    return const_cast<Data::BaseData&>(parent).SetCached<T>(key, section);
}
}  // namespace Configs

// Accessors of section keys, one line each, next to DATA_FIELD (zero when absent):
//   CONFIG_FIELD(int32_t, MaxSectorsRequestsCount, "maxSectorsRequests", 2)   default when absent
//   CONFIG_OPTIONAL(double, JumpTimeFactor, "jumpTimeFactor")                 std::optional<double>
//   CONFIG_SECTION(MapsConfig, Maps, "maps")                                  nested section record
//   CONFIG_OPTIONAL_LIST(int32_t, Steps, "steps")                             null when the key is missing
#define CONFIG_FIELD(type, name, key, absent)                                  \
    type name() const                                                          \
    {                                                                          \
        return ::Configs::ReadOr<type>(*this, key, static_cast<type>(absent)); \
    }

#define CONFIG_OPTIONAL(type, name, key)                  \
    std::optional<type> name() const                      \
    {                                                     \
        return ::Configs::ReadOptional<type>(*this, key); \
    }

#define CONFIG_SECTION(type, name, key)                 \
    std::shared_ptr<type> name() const                  \
    {                                                   \
        return ::Configs::GetSection<type>(*this, key); \
    }

#define CONFIG_OPTIONAL_LIST(type, name, key)                                       \
    std::shared_ptr<std::vector<::Data::ArrayItem<type>>> name() const              \
    {                                                                               \
        return this->template GetCached<::Data::ArrayData<type>>(key).ListOrNull(); \
    }
