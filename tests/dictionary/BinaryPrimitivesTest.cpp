#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/SerializationError.h"

namespace
{
using Serialization::BinarySerializingContext;
using Serialization::IntWidth;
using Serialization::SerializationError;
using Serialization::Binary::BinaryReader;
using Serialization::Binary::BinaryWriter;
using TestBytes::Hex;
using TestBytes::ToHex;

struct WidthCase
{
    IntWidth width;
    int64_t value;
    const char* bytes;  // null: refused with `message`
    const char* message;
};

class DeclaredWidthTest : public testing::TestWithParam<WidthCase>
{
};

TEST_P(DeclaredWidthTest, WritesInRangeAndRefusesOnePast)
{
    const auto& c = GetParam();
    BinarySerializingContext context;
    BinaryWriter writer(&context);
    if (c.bytes == nullptr)
    {
        try
        {
            writer.WriteIntInternal(c.value, "Case.Value", c.width);
            FAIL() << "no overflow";
        }
        catch (const std::overflow_error& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_TRUE(writer.Bytes().empty());
        EXPECT_TRUE(context.Properties.empty());
        return;
    }
    writer.WriteIntInternal(c.value, "Case.Value", c.width);
    EXPECT_EQ(ToHex(writer.GetAllBytes()), c.bytes);
    const auto& info = context.Properties.at("Case.Value");
    EXPECT_EQ(info.MinValue, c.value);
    EXPECT_EQ(info.MaxValue, c.value);
    EXPECT_EQ(info.Type, c.width);

    // And the reader gives the value back.
    BinaryReader reader(writer.Bytes());
    int64_t read = 0;
    switch (c.width)
    {
        case IntWidth::Byte:
            read = reader.ReadByte();
            break;
        case IntWidth::Short:
            read = reader.ReadInt16();
            break;
        case IntWidth::UShort:
            read = reader.ReadUInt16();
            break;
        case IntWidth::Int:
            read = reader.ReadInt32();
            break;
        case IntWidth::Long:
            read = reader.ReadInt64();
            break;
    }
    EXPECT_EQ(read, c.value);
    EXPECT_EQ(reader.Remaining(), 0u);
}

constexpr const char* Byte = "Value was either too large or too small for an unsigned byte.";
constexpr const char* Short = "Value was either too large or too small for an Int16.";
constexpr const char* UShort = "Value was either too large or too small for a UInt16.";
constexpr const char* Int = "Value was either too large or too small for an Int32.";

INSTANTIATE_TEST_SUITE_P(
    Boundaries, DeclaredWidthTest,
    testing::Values(
        WidthCase{IntWidth::Byte, 0, "00", nullptr}, WidthCase{IntWidth::Byte, 255, "FF", nullptr},
        WidthCase{IntWidth::Byte, -1, nullptr, Byte}, WidthCase{IntWidth::Byte, 256, nullptr, Byte},
        WidthCase{IntWidth::Short, -32768, "00 80", nullptr},
        WidthCase{IntWidth::Short, 32767, "FF 7F", nullptr}, WidthCase{IntWidth::Short, -1, "FF FF", nullptr},
        WidthCase{IntWidth::Short, -32769, nullptr, Short}, WidthCase{IntWidth::Short, 32768, nullptr, Short},
        WidthCase{IntWidth::UShort, 0, "00 00", nullptr},
        WidthCase{IntWidth::UShort, 65535, "FF FF", nullptr},
        WidthCase{IntWidth::UShort, -1, nullptr, UShort}, WidthCase{IntWidth::UShort, 65536, nullptr, UShort},
        WidthCase{IntWidth::Int, std::numeric_limits<int32_t>::min(), "00 00 00 80", nullptr},
        WidthCase{IntWidth::Int, std::numeric_limits<int32_t>::max(), "FF FF FF 7F", nullptr},
        WidthCase{IntWidth::Int, -1, "FF FF FF FF", nullptr},
        WidthCase{IntWidth::Int, int64_t{std::numeric_limits<int32_t>::min()} - 1, nullptr, Int},
        WidthCase{IntWidth::Int, int64_t{std::numeric_limits<int32_t>::max()} + 1, nullptr, Int},
        WidthCase{IntWidth::Long, std::numeric_limits<int64_t>::min(), "00 00 00 00 00 00 00 80", nullptr},
        WidthCase{IntWidth::Long, std::numeric_limits<int64_t>::max(), "FF FF FF FF FF FF FF 7F", nullptr}));

TEST(DeclaredWidthTest, EnumerationsGoByTheirValue)
{
    enum class Code : int32_t
    {
        Big = 300
    };
    BinarySerializingContext context;
    BinaryWriter writer(&context);
    EXPECT_THROW(writer.Write<uint8_t>(Code::Big, "Case.Code"), std::overflow_error);
    writer.Write<int16_t>(Code::Big, "Case.Code");
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "2C 01");
}

TEST(StatisticsTest, AName_KeepsItsFirstWidthAndSpansAllValues)
{
    BinarySerializingContext context;
    BinaryWriter writer(&context);
    writer.Write<uint8_t>(7, "A.B");
    writer.Write<int32_t>(-40000, "A.B");
    writer.Write<int32_t>(90000, "A.B");
    const auto& info = context.Properties.at("A.B");
    EXPECT_EQ(info.Key, "A.B");
    EXPECT_EQ(info.Type, IntWidth::Byte);
    EXPECT_EQ(info.MinValue, -40000);
    EXPECT_EQ(info.MaxValue, 90000);
    EXPECT_EQ(writer.GetAllBytes().size(), 9u);
}

TEST(StatisticsTest, AWriterWithoutContextWritesWithoutStatistics)
{
    BinaryWriter writer(nullptr);
    writer.Write<int16_t>(-1, "A.B");
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "FF FF");
}

TEST(StringFormTest, LengthPrefixGroupsOfSevenBits)
{
    struct Case
    {
        size_t length;
        const char* prefix;
    };
    for (const auto& c : {Case{0, "00"}, Case{1, "01"}, Case{127, "7F"}, Case{128, "80 01"},
                          Case{300, "AC 02"}, Case{16384, "80 80 01"}})
    {
        const std::string text(c.length, 'x');
        BinaryWriter writer(nullptr);
        writer.WriteString(text);
        const auto bytes = writer.GetAllBytes();
        const auto prefix = Hex(c.prefix);
        ASSERT_EQ(bytes.size(), prefix.size() + c.length) << c.length;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + prefix.size()), prefix) << c.length;
        BinaryReader reader(bytes);
        EXPECT_EQ(reader.ReadString(), text);
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

TEST(StringFormTest, KeepsUtf8AndReplacesInvalidSequences)
{
    BinaryWriter writer(nullptr);
    writer.WriteString("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(ToHex(writer.GetAllBytes()), "05 C3 A9 74 C3 A9");

    const auto bytes = Hex("02 61 FF");
    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), "a\xEF\xBF\xBD");
}

TEST(BinaryReaderTest, PrimitivesAreLittleEndian)
{
    const auto bytes = Hex("2C 01 FF FF 00 00 C0 3F 00 00 00 00 00 00 F8 3F 02 00");
    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadInt16(), 300);
    EXPECT_EQ(reader.ReadUInt16(), 65535);
    EXPECT_EQ(reader.ReadSingle(), 1.5f);
    EXPECT_EQ(reader.ReadDouble(), 1.5);
    EXPECT_TRUE(reader.ReadBoolean());  // any byte but 0
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(reader.Remaining(), 0u);
}

struct CorruptCase
{
    const char* name;
    const char* bytes;
    const char* message;
};

class CorruptPrimitiveTest : public testing::TestWithParam<CorruptCase>
{
};

TEST_P(CorruptPrimitiveTest, FailsWithItsError)
{
    const auto bytes = Hex(GetParam().bytes);
    BinaryReader reader(bytes);
    try
    {
        const std::string name = GetParam().name;
        if (name == "int32")
            reader.ReadInt32();
        else
            reader.ReadString();
        FAIL() << "no error";
    }
    catch (const SerializationError& error)
    {
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptPrimitiveTest,
    testing::Values(CorruptCase{"int32", "01 02 03", "end of data: 4 bytes needed at offset 0, 3 left"},
                    CorruptCase{"string", "05 61 62",
                                "string length 5 at offset 0 runs past the end (2 bytes left)"},
                    CorruptCase{"string", "", "end of data"}, CorruptCase{"string", "80", "end of data"},
                    CorruptCase{"string", "80 80 80 80 80 01", "over 32 bits"},
                    CorruptCase{"string", "FF FF FF FF 0F", "string length 4294967295"},
                    CorruptCase{"string", "FF FF FF FF 10", "over 32 bits"}));

TEST(BinaryReaderTest, CheckCount_RefusesNegativeAndMoreThanTheBytesLeft)
{
    const auto bytes = Hex("01 02 03 04");
    BinaryReader reader(bytes);
    EXPECT_NO_THROW(reader.CheckCount(0));
    EXPECT_NO_THROW(reader.CheckCount(4));
    EXPECT_NO_THROW(reader.CheckCount(1, 4));
    EXPECT_THROW(reader.CheckCount(5), SerializationError);
    EXPECT_THROW(reader.CheckCount(2, 4), SerializationError);
    EXPECT_THROW(reader.CheckCount(-1), SerializationError);
    EXPECT_THROW(reader.CheckCount(std::numeric_limits<int64_t>::max(), 8), SerializationError);
}

TEST(BinaryReaderTest, ReadCount_ByWidth)
{
    const auto bytes = Hex("FF FF FF FF FF FF FF FF FF");
    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadCount<uint8_t>(), 255);
    EXPECT_EQ(reader.ReadCount<uint16_t>(), 65535);
    EXPECT_EQ(reader.ReadCount<int16_t>(), -1);
    EXPECT_EQ(reader.ReadCount<int32_t>(), -1);
    try
    {
        reader.ReadCount<int64_t>();
        FAIL();
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Invalid TCount(Int64). It could be byte, short, ushort or int");
    }
}
}  // namespace
