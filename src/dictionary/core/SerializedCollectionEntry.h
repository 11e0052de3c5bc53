#pragma once

#include <cstdint>

#include "dictionary/core/CollectionEntry.h"
#include "dictionary/core/IEntryWriter.h"

namespace DictionaryInfo
{
// A table of values read and written by TSerializer, keyed by their Id; the binary count has the
// width TCount.
template <class TKey, class TSerializer, class TCount = uint8_t>
class SerializedCollectionEntry : public CollectionEntry<TKey, typename TSerializer::Value>
{
public:
    using Base = CollectionEntry<TKey, typename TSerializer::Value>;
    using Base::Base;
    using typename Base::Map;

    void Write(IEntryWriter& writer) const override
    {
        writer.WriteEntitiesWithSerializer<TSerializer, TCount>(this->Key(), this->Table());
    }

protected:
    Map LoadInternal(IEntryReader& reader) const override
    {
        return reader.LoadEntitiesWithSerializer<TKey, TSerializer, TCount>(this->Key());
    }
};
}  // namespace DictionaryInfo
