#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "dictionary/core/BonusSerializer.h"
#include "dictionary/core/ByteSerializer.h"
#include "dictionary/core/IconSerializer.h"
#include "dictionary/core/IntDoublePairSerializer.h"
#include "dictionary/core/IntSerializer.h"
#include "dictionary/core/PointSerializer.h"
#include "dictionary/core/ShortSerializer.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "net/JSON.h"

namespace
{
using namespace DictionaryInfo;
using Serialization::BinarySerializingContext;
using Serialization::Binary::BinaryReader;
using Serialization::Binary::BinaryWriter;
using TestBytes::Hex;
using TestBytes::ToHex;

template <class S>
typename S::Value ReadBinary(const std::string& hex, size_t* left = nullptr)
{
    const auto bytes = Hex(hex);
    BinaryReader reader(bytes);
    bool success = true;
    auto value = S().Deserialize(reader, nullptr, success);
    EXPECT_TRUE(success);
    if (left != nullptr)
        *left = reader.Remaining();
    return value;
}

template <class S>
typename S::Value ReadJson(const std::string& text, bool* success = nullptr)
{
    bool ok = true;
    auto value = S().Deserialize(SimpleJson::JSON::Parse(text), nullptr, ok);
    if (success != nullptr)
        *success = ok;
    return value;
}

template <class S>
std::string WriteBinary(const typename S::Value& value, BinarySerializingContext* context = nullptr)
{
    BinaryWriter writer(context);
    S().Serialize(writer, value);
    return ToHex(writer.GetAllBytes());
}

TEST(IntSerializersTest, ReadEachWidth)
{
    EXPECT_EQ(ReadBinary<ByteSerializer>("FF"), 255);
    EXPECT_EQ(ReadBinary<ShortSerializer>("FF FF"), -1);
    size_t left = 9;
    EXPECT_EQ(ReadBinary<IntSerializer>("FF FF FF FF 01", &left), -1);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(ReadJson<ByteSerializer>("7"), 7);
    EXPECT_EQ(ReadJson<ShortSerializer>("\"-3\""), -3);
    // A number read of an array fails as the converting reads of the document model do.
    EXPECT_THROW(ReadJson<ByteSerializer>("[7]"), std::logic_error);
}

TEST(IntSerializersTest, WriteChecksTheWidthAndNamesTheClass)
{
    BinarySerializingContext context;
    try
    {
        WriteBinary<ByteSerializer>(256, &context);
        FAIL();
    }
    catch (const std::overflow_error& error)
    {
        EXPECT_STREQ(error.what(), "Value was either too large or too small for an unsigned byte.");
    }
    EXPECT_EQ(WriteBinary<IntSerializer>(-1, &context), "FF FF FF FF");
    EXPECT_EQ(context.Properties.at("IntSerializer.value").MinValue, -1);
    EXPECT_EQ(WriteBinary<ShortSerializer>(300, &context), "2C 01");
    EXPECT_TRUE(context.Properties.contains("ShortSerializer.value"));
}

TEST(PointSerializerTest, BinaryAndJsonForms)
{
    const Point point = ReadBinary<PointSerializer>("2C 01 FF FF");
    EXPECT_EQ(point, Point(300, -1, 0));
    EXPECT_EQ(ReadJson<PointSerializer>(R"({"X": 5, "Y": -2})"), Point(5, -2, 0));
    EXPECT_EQ(ReadJson<PointSerializer>(R"({"Y": 4})"), Point(0, 4, 0));

    BinarySerializingContext context;
    EXPECT_EQ(WriteBinary<PointSerializer>(Point(3, 4, 7), &context), "03 00 04 00");
    EXPECT_EQ(ReadBinary<PointSerializer>("03 00 04 00"), Point(3, 4, 0));
    EXPECT_TRUE(context.Properties.contains("PointSerializer.X"));
    EXPECT_TRUE(context.Properties.contains("PointSerializer.Y"));
    try
    {
        WriteBinary<PointSerializer>(Point(40000, 0, 7));
        FAIL();
    }
    catch (const std::overflow_error& error)
    {
        EXPECT_STREQ(error.what(), "Value was either too large or too small for an Int16.");
    }
}

TEST(IconSerializerTest, BinaryAndJsonForms)
{
    EXPECT_EQ(ReadJson<IconSerializer>(R"({"fractionId": 3, "icon": "a"})"), IconSerializer::Value(3, "a"));
    EXPECT_EQ(ReadJson<IconSerializer>(R"({"icon": "b"})"), IconSerializer::Value(0, "b"));
    EXPECT_EQ(ReadJson<IconSerializer>(R"({"fractionId": 2})"), IconSerializer::Value(2, ""));
    EXPECT_EQ(ReadBinary<IconSerializer>("03 01 61"), IconSerializer::Value(3, "a"));
    EXPECT_EQ(WriteBinary<IconSerializer>({3, "a"}), "03 01 61");
    EXPECT_THROW(WriteBinary<IconSerializer>({256, "a"}), std::overflow_error);
}

TEST(BonusSerializerTest, BinaryAndJsonForms)
{
    const auto bonus = ReadBinary<BonusSerializer>("2C 01 05");
    EXPECT_EQ(static_cast<int32_t>(bonus.first), 300);
    EXPECT_EQ(static_cast<int32_t>(bonus.second), 5);
    BinarySerializingContext context;
    EXPECT_EQ(WriteBinary<BonusSerializer>(bonus, &context), "2C 01 05");
    EXPECT_TRUE(context.Properties.contains("BonusSerializer.Key"));
    EXPECT_TRUE(context.Properties.contains("BonusSerializer.Value"));
    const auto json = ReadJson<BonusSerializer>(R"({"bonusType": 12, "category": 3})");
    EXPECT_EQ(static_cast<int32_t>(json.first), 12);
    EXPECT_EQ(static_cast<int32_t>(json.second), 3);
}

TEST(IntDoublePairSerializerTest, BinaryAndJsonForms)
{
    bool success = false;
    EXPECT_EQ(ReadJson<IntDoublePairSerializer>("[5, 1.5, 9]", &success),
              IntDoublePairSerializer::Value(5, 1.5));
    EXPECT_TRUE(success);
    ReadJson<IntDoublePairSerializer>("[5]", &success);
    EXPECT_FALSE(success);
    ReadJson<IntDoublePairSerializer>(R"({"a": 1, "b": 2})", &success);
    EXPECT_FALSE(success);

    BinarySerializingContext context;
    EXPECT_EQ(WriteBinary<IntDoublePairSerializer>({5, 1.5}, &context),
              "05 00 00 00 00 00 00 00 00 00 F8 3F");
    EXPECT_TRUE(context.Properties.contains("IntDoublePairSerializer.key"));
    EXPECT_EQ(context.Properties.size(), 1u);
    EXPECT_EQ(ReadBinary<IntDoublePairSerializer>("05 00 00 00 00 00 00 00 00 00 F8 3F"),
              IntDoublePairSerializer::Value(5, 1.5));
}
}  // namespace
