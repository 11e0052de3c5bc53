#pragma once

#include <memory>
#include <vector>

#include "data/ArrayData.h"
#include "data/BaseData.h"

// One line per property of a record class (derived from Data::BaseData). Keys are the server's
// short keys. Extra arguments after the key (a receive time, say) go to the nested record's
// constructor, and to each element's for lists.
//
//   DATA_FIELD(int32_t, Level, "l")              int32_t Level() const
//   DATA_PROPERTY(bool, Status, "s")             bool Status() const; void SetStatus(bool)
//   DATA_RECORD(UserData, User, "usr")           std::shared_ptr<UserData> User() const
//   DATA_LIST(ArmorData, Armors, "arm")          never-null shared list
//   DATA_NULLABLE_LIST(PresentData, Presents, "p")   null when it would be empty
//
// Scalar fields read numbers, flags, texts, decimals and enumerations with the defaults of an
// absent key (0, false, "").

#define DATA_FIELD(type, name, key)                 \
    type name() const                               \
    {                                               \
        return this->template ReadField<type>(key); \
    }

#define DATA_PROPERTY(type, name, key)               \
    DATA_FIELD(type, name, key)                      \
    void Set##name(const type& value)                \
    {                                                \
        this->template WriteField<type>(key, value); \
    }

#define DATA_RECORD(type, name, key, ...)                                      \
    std::shared_ptr<type> name() const                                         \
    {                                                                          \
        return this->template GetCached<type>(key __VA_OPT__(, ) __VA_ARGS__); \
    }

#define DATA_LIST(type, name, key, ...)                                                   \
    std::shared_ptr<std::vector<::Data::ArrayItem<type>>> name() const                    \
    {                                                                                     \
        return this->template GetCachedNonNullList<type>(key __VA_OPT__(, ) __VA_ARGS__); \
    }

#define DATA_NULLABLE_LIST(type, name, key, ...)                                           \
    std::shared_ptr<std::vector<::Data::ArrayItem<type>>> name() const                     \
    {                                                                                      \
        return this->template GetCachedNullableList<type>(key __VA_OPT__(, ) __VA_ARGS__); \
    }
