/*
 * Describes a dungeon experience award, which has no fields beyond the base's type code and
 * amount. Its Describe exists to give the base the JSON key "xp".
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace Rorerod::DictionaryInfo
{
namespace Api = ::DictionaryInfo::Api;

// Experience of the dungeon mode.
class CatacombXpAward : public ::DictionaryInfo::AwardBase
{
public:
    CatacombXpAward() : ::DictionaryInfo::AwardBase(Api::PresentType::CatacombXp) {}

    template <class V>
    void Describe(V& v)
    {
        ::DictionaryInfo::AwardBase::Describe(v, "xp");
    }
    SERIALIZABLE_RECORD_AS(CatacombXpAward, "Rorerod.CatacombXpAward")
};
}  // namespace Rorerod::DictionaryInfo
