#pragma once

// Reading and writing single records and values of the dictionary in the tests.

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/SerializationContext.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSON.h"

namespace RecordHelpers
{
// The messages of the error a call raises, outermost first; "no error" when it returns.
template <class F>
std::string ErrorOf(F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        return Serialization::DescribeError(error);
    }
    return "no error";
}

inline SimpleJson::JSONNodePtr Json(const std::string& text)
{
    auto node = SimpleJson::JSON::Parse(text);
    EXPECT_NE(node, nullptr) << text;
    return node;
}

// A record read from JSON; null when it asks to be left out.
template <class R>
std::shared_ptr<R> FromJson(const std::string& text)
{
    Serialization::SerializationContext context;
    auto record = std::make_shared<R>();
    return record->Deserialize(Json(text), &context) ? record : nullptr;
}

template <class R>
std::shared_ptr<R> FromBytes(const std::vector<uint8_t>& bytes, size_t* left = nullptr)
{
    Serialization::SerializationContext context;
    Serialization::Binary::BinaryReader reader(bytes);
    auto record = std::make_shared<R>();
    const bool kept = record->Deserialize(reader, &context);
    if (left != nullptr)
        *left = reader.Remaining();
    return kept ? record : nullptr;
}

template <class R>
std::vector<uint8_t> Bytes(const R& record, Serialization::BinarySerializingContext* context = nullptr)
{
    Serialization::BinarySerializingContext own;
    Serialization::Binary::BinaryWriter writer(context != nullptr ? context : &own);
    record.Serialize(writer);
    return writer.GetAllBytes();
}

// A value read by a serializer from JSON; `success` tells whether it was kept.
template <class S>
typename S::Value ValueFromJson(const std::string& text, bool& success)
{
    Serialization::SerializationContext context;
    success = true;
    return S().Deserialize(Json(text), &context, success);
}

template <class S>
typename S::Value ValueFromBytes(const std::vector<uint8_t>& bytes, size_t* left = nullptr)
{
    Serialization::SerializationContext context;
    Serialization::Binary::BinaryReader reader(bytes);
    bool success = true;
    auto value = S().Deserialize(reader, &context, success);
    if (left != nullptr)
        *left = reader.Remaining();
    return value;
}

template <class S>
std::vector<uint8_t> ValueBytes(const typename S::Value& value,
                                Serialization::BinarySerializingContext* context = nullptr)
{
    Serialization::BinarySerializingContext own;
    Serialization::Binary::BinaryWriter writer(context != nullptr ? context : &own);
    S().Serialize(writer, value);
    return writer.GetAllBytes();
}

// Little-endian bytes of a value.
template <class T>
std::vector<uint8_t> LE(T value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}
}  // namespace RecordHelpers
