#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "dictionary/core/IEntryWriter.h"
#include "dictionary/core/ObjectEntry.h"

namespace DictionaryInfo
{
// A single record that reads and writes itself. Once loaded it refuses another reader.
template <class TEntity>
class SerializableObjectEntry : public ObjectEntry<std::shared_ptr<TEntity>>
{
public:
    using ObjectEntry<std::shared_ptr<TEntity>>::ObjectEntry;

    void Write(IEntryWriter& writer) const override
    {
        if (!this->Entity())
            throw std::invalid_argument("SpecialObjectContainer(" + this->Key() + ") has nothing to write");
        writer.WriteSerializableObject(this->Key(), *this->Entity());
    }

protected:
    std::shared_ptr<TEntity> LoadInternal(IEntryReader& reader) const override
    {
        return reader.template LoadSerializableObject<TEntity>(this->Key());
    }
};
}  // namespace DictionaryInfo
