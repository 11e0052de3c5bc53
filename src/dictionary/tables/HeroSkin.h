#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializableRecord.h"
#include "dictionary/tables/TableStubSerializer.h"

namespace DictionaryInfo
{
// A hero skin, kept in the skin table by fraction. Its fields and forms come with the hero
// tables; until then it reads and writes nothing.
class HeroSkin : public ISerializable
{
public:
    // The skins of one fraction, by skin id.
    using Collection = std::shared_ptr<const Serialization::OrderedMap<int32_t, std::shared_ptr<HeroSkin>>>;

    // One element of the skin table: a fraction id and the skins of that fraction.
    class CollectionSerializer : public TableStubSerializer<std::pair<int32_t, Collection>>
    {
    public:
        std::string_view TypeName() const override { return "CollectionSerializer"; }
    };

    int32_t Id = 0;

    template <class V>
    void Describe(V&)
    {
    }
    SERIALIZABLE_RECORD(HeroSkin)
};
}  // namespace DictionaryInfo
