#pragma once

#include <cstdint>
#include <memory>

#include "dictionary/core/CollectionEntry.h"
#include "dictionary/core/IEntryWriter.h"

namespace DictionaryInfo
{
// A table of records that read and write themselves, keyed by their Id; the binary count has the
// width TCount.
template <class TKey, class TValue, class TCount = uint8_t>
class SerializableCollectionEntry : public CollectionEntry<TKey, std::shared_ptr<TValue>>
{
public:
    using Base = CollectionEntry<TKey, std::shared_ptr<TValue>>;
    using Base::Base;
    using typename Base::Map;

    void Write(IEntryWriter& writer) const override
    {
        writer.WriteSerializableEntities<TCount>(this->Key(), this->Table());
    }

protected:
    Map LoadInternal(IEntryReader& reader) const override
    {
        return reader.LoadSerializableEntities<TKey, TValue, TCount>(this->Key());
    }
};
}  // namespace DictionaryInfo
