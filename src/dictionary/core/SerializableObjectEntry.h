#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "dictionary/core/DictionaryEntry.h"
#include "dictionary/core/IEntryWriter.h"
#include "dictionary/serialization/SerializationError.h"

namespace DictionaryInfo
{
// A single record that reads and writes itself. Once loaded it refuses another reader.
template <class TEntity>
class SerializableObjectEntry : public DictionaryEntry
{
public:
    using DictionaryEntry::DictionaryEntry;

    void SetReader(std::shared_ptr<IEntryReader> reader) override
    {
        if (_entity)
            throw std::invalid_argument("SpecialObjectContainer(" + Key() + ") loaded");
        DictionaryEntry::SetReader(std::move(reader));
    }

    bool IsLoaded() const override { return _entity != nullptr; }

    void Load() override
    {
        if (_entity)
            return;
        if (!Reader())
            throw Serialization::SerializationError("SpecialObjectContainer(" + Key() + ") has no reader");
        _entity = Reader()->template LoadSerializableObject<TEntity>(Key());
        ClearDataSource();
    }

    const std::shared_ptr<TEntity>& GetValue()
    {
        Load();
        return _entity;
    }

    void Write(IEntryWriter& writer) const override
    {
        if (!_entity)
            throw std::invalid_argument("SpecialObjectContainer(" + Key() + ") has nothing to write");
        writer.WriteSerializableObject(Key(), *_entity);
    }

private:
    std::shared_ptr<TEntity> _entity;
};
}  // namespace DictionaryInfo
