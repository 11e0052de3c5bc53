#pragma once

#include <memory>
#include <string_view>

#include "dictionary/serialization/BinaryRecordReader.h"
#include "dictionary/serialization/BinaryRecordWriter.h"
#include "dictionary/serialization/Form.h"
#include "dictionary/serialization/ISerializable.h"
#include "dictionary/serialization/JsonRecordReader.h"

// Inside a record class deriving from DictionaryInfo::ISerializable: declares the binary reader,
// the binary writer and the JSON reader of the class from its one field list,
//
//   template <class V>
//   void Describe(V& v)
//   {
//       Base::Describe(v);                               // inherited fields come first
//       v.Int(Level, Serialization::Form::U8, "l", "Level");
//   }
//
// in which each field is named once with its binary form, its JSON key and its statistics name.
// Every concrete class in a hierarchy uses the macro, so that its own field list runs and its own
// class name heads its statistics names.
#define SERIALIZABLE_RECORD(ClassName) SERIALIZABLE_RECORD_AS(ClassName, #ClassName)

// As SERIALIZABLE_RECORD, with the statistics names headed by `typeName` instead of the class's
// own name (the dungeon mode's records write "Rorerod.<class>").
#define SERIALIZABLE_RECORD_AS(ClassName, typeName)                              \
public:                                                                          \
    std::string_view TypeName() const override                                   \
    {                                                                            \
        return typeName;                                                         \
    }                                                                            \
    bool Deserialize(::Serialization::Binary::BinaryReader& reader,              \
                     ::Serialization::ISerializationContext* context) override   \
    {                                                                            \
        ::Serialization::Binary::BinaryRecordReader visitor(reader, context);    \
        Describe(visitor);                                                       \
        return visitor.Accepted();                                               \
    }                                                                            \
    bool Deserialize(const std::shared_ptr<::SimpleJson::JSONNode>& data,        \
                     ::Serialization::ISerializationContext* context) override   \
    {                                                                            \
        ::Serialization::Json::JsonRecordReader visitor(data, context);          \
        Describe(visitor);                                                       \
        return visitor.Accepted();                                               \
    }                                                                            \
    void Serialize(::Serialization::Binary::BinaryWriter& writer) const override \
    {                                                                            \
        /* The writing visitor only reads the fields. */                         \
        ::Serialization::Binary::BinaryRecordWriter visitor(writer, TypeName()); \
        const_cast<ClassName*>(this)->Describe(visitor);                         \
    }
