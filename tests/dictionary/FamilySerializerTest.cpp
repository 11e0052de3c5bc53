#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BytesHelper.h"
#include "TestRecords.h"
#include "dictionary/serialization/BinarySerializableExtension.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/JsonSerializerExtension.h"
#include "dictionary/serialization/SerializationContext.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSON.h"

namespace
{
using namespace TestRecords;
using Serialization::BinarySerializingContext;
using Serialization::SerializationContext;
using Serialization::SerializationError;
using Serialization::Binary::BinaryReader;
using Serialization::Binary::BinaryWriter;
using TestBytes::Hex;
using TestBytes::ToHex;

template <class S>
typename S::Value ReadOne(const std::vector<uint8_t>& bytes, size_t* consumed = nullptr)
{
    BinaryReader reader(bytes);
    SerializationContext context;
    bool success = true;
    auto value = S().Deserialize(reader, &context, success);
    EXPECT_TRUE(success);
    if (consumed != nullptr)
        *consumed = reader.Position();
    return value;
}

template <class S>
std::string WriteOne(const typename S::Value& value, BinarySerializingContext& context)
{
    BinaryWriter writer(&context);
    S().Serialize(writer, value);
    return ToHex(writer.GetAllBytes());
}

template <class S>
typename S::Value ReadJson(const std::string& text, bool& success)
{
    success = true;
    return S().Deserialize(SimpleJson::JSON::Parse(text), nullptr, success);
}

TEST(RequirementBytesTest, CounselorSkillRequirement)
{
    const auto value = ReadOne<RequirementSerializer>(Hex("07 05 2C 01 02"));
    const auto* requirement = dynamic_cast<CounselorSkillRequirement*>(value.get());
    ASSERT_NE(requirement, nullptr);
    EXPECT_EQ(requirement->Type, RequirementType::CounselorSkill);
    EXPECT_EQ(requirement->Level, 5);
    EXPECT_EQ(requirement->SkillId, 300);
    EXPECT_EQ(requirement->CounselorId, 2);

    BinarySerializingContext context;
    EXPECT_EQ(WriteOne<RequirementSerializer>(value, context), "07 05 2C 01 02");
    // Inherited fields go under the runtime class, SkillId under its fixed name.
    EXPECT_TRUE(context.Properties.contains("CounselorSkillRequirement.Type"));
    EXPECT_TRUE(context.Properties.contains("CounselorSkillRequirement.Level"));
    EXPECT_TRUE(context.Properties.contains("HumanSkillRequirement.SkillId"));
    EXPECT_TRUE(context.Properties.contains("CounselorSkillRequirement.CounselorId"));
}

TEST(RequirementBytesTest, HeroLevelReadsAsTheBaseLevelKind)
{
    const auto value = ReadOne<RequirementSerializer>(Hex("0B 1E"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value->TypeName()), "HumanLevelRequirement");
    EXPECT_EQ(static_cast<HumanLevelRequirement&>(*value).Level, 30);
    BinarySerializingContext context;
    EXPECT_EQ(WriteOne<RequirementSerializer>(value, context), "0B 1E");
}

TEST(RequirementBytesTest, SkillIdOf40000DoesNotFit)
{
    auto requirement = std::make_shared<CounselorSkillRequirement>();
    requirement->Type = RequirementType::CounselorSkill;
    requirement->SkillId = 40000;
    BinarySerializingContext context;
    EXPECT_THROW(WriteOne<RequirementSerializer>(requirement, context), std::overflow_error);
}

TEST(AwardBytesTest, JsonResourceAwardWritesItsBinaryForm)
{
    bool success = false;
    const auto award = ReadJson<AwardSerializer>(R"({"p": 4, "v": 2.5, "r": 1})", success);
    ASSERT_TRUE(success);
    const auto& resource = dynamic_cast<ResourceAward&>(*award);
    EXPECT_EQ(resource.ValueAsDouble, 2.5);
    EXPECT_EQ(resource.Value, 2);
    EXPECT_EQ(resource.Resource, 1);

    BinarySerializingContext context;
    EXPECT_EQ(WriteOne<AwardSerializer>(award, context), "04 00 00 00 00 00 00 04 40 01");
    EXPECT_TRUE(context.Properties.contains("AwardBase.Type"));
    EXPECT_FALSE(context.Properties.contains("AwardBase.Value"));  // a double amount has no statistics
    EXPECT_TRUE(context.Properties.contains("ResourceAward.Resource"));

    const auto back = ReadOne<AwardSerializer>(Hex("04 00 00 00 00 00 00 04 40 01"));
    EXPECT_EQ(dynamic_cast<ResourceAward&>(*back).Resource, 1);
    EXPECT_EQ(back->ValueAsDouble, 2.5);
}

TEST(AwardBytesTest, CodeFromTWhenPIsAbsent)
{
    bool success = false;
    const auto award = ReadJson<AwardSerializer>(R"({"t": 2, "money": 10.9})", success);
    ASSERT_TRUE(success);
    EXPECT_EQ(award->Type, PresentType::Money);
    EXPECT_EQ(award->Value, 10);
    // "p" wins over "t".
    const auto xp = ReadJson<AwardSerializer>(R"({"p": 1, "t": 4, "xp": 500})", success);
    ASSERT_TRUE(success);
    EXPECT_EQ(xp->Type, PresentType::Xp);
    BinarySerializingContext context;
    EXPECT_EQ(WriteOne<AwardSerializer>(xp, context), "01 F4 01 00 00 00 00 00 00");
    EXPECT_EQ(context.Properties.at("AwardBase.Value").MaxValue, 500);
}

TEST(PriceBytesTest, AllianceResourcePrice)
{
    bool success = false;
    const auto price = ReadJson<PriceSerializer>(R"({"t": 7, "v": 500, "r": 3})", success);
    ASSERT_TRUE(success);
    const auto& resource = dynamic_cast<ResourcePrice&>(*price);
    EXPECT_EQ(resource.AllianceResourceType, 3);
    EXPECT_EQ(resource.ResourceType, 0);
    BinarySerializingContext context;
    EXPECT_EQ(WriteOne<PriceSerializer>(price, context), "07 F4 01 00 00 00 00 00 00 03");
    EXPECT_TRUE(context.Properties.contains("PriceBase.Type"));
    EXPECT_TRUE(context.Properties.contains("PriceBase.Value"));
    EXPECT_TRUE(context.Properties.contains("ResourcePrice.AllianceResourceType"));
}

TEST(PriceBytesTest, UnknownCodeFailsTheBinaryRead)
{
    // Loyalty points (6) select no kind; nothing tells where such a price ends.
    const auto bytes = Hex("06 F4 01 00 00 00 00 00 00");
    BinaryReader reader(bytes);
    bool success = true;
    try
    {
        PriceSerializer().Deserialize(reader, nullptr, success);
        FAIL();
    }
    catch (const SerializationError& error)
    {
        EXPECT_STREQ(error.what(), "unknown price code 6 at offset 0");
    }
}

// Every code of a family: a known code reads its kind and writes back the same bytes, an unknown
// one drops the element in JSON and fails the binary read.
TEST(FamilyCodesTest, EveryCodeOfTheTable)
{
    for (int32_t code = 0; code <= 255; ++code)
    {
        const bool known = code == 7 || code == 11;
        const auto body = code == 7 ? Hex("05 2C 01 02") : Hex("05");
        auto bytes = TestBytes::Concat({static_cast<uint8_t>(code)}, body);
        bool success = true;
        const auto json = ReadJson<RequirementSerializer>(
            R"({"t": )" + std::to_string(code) + R"(, "l": 5, "s": 300, "c": 2})", success);
        EXPECT_EQ(success, known) << code;
        if (!known)
        {
            EXPECT_EQ(json, nullptr);
            BinaryReader reader(bytes);
            EXPECT_THROW(RequirementSerializer().Deserialize(reader, nullptr, success), SerializationError)
                << code;
            continue;
        }
        EXPECT_EQ(static_cast<int32_t>(json->Type), code);
        size_t consumed = 0;
        const auto binary = ReadOne<RequirementSerializer>(bytes, &consumed);
        EXPECT_EQ(consumed, bytes.size());
        BinarySerializingContext context;
        EXPECT_EQ(WriteOne<RequirementSerializer>(binary, context), ToHex(bytes));
        EXPECT_EQ(WriteOne<RequirementSerializer>(json, context), ToHex(bytes));
    }
}

TEST(FamilyCodesTest, UnknownCodeInAJsonListDropsOnlyThatElement)
{
    const auto array =
        SimpleJson::JSON::Parse(R"([{"t": 11, "l": 3}, {"t": 9}, {"t": 16}, {"t": 7, "l": 1}])");
    const auto list = Serialization::Json::JsonSerializerExtension::ReadList<RequirementSerializer>(
        std::static_pointer_cast<SimpleJson::JSONArray>(array), nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Type, RequirementType::HeroLevel);
    EXPECT_EQ(list[1]->Type, RequirementType::CounselorSkill);
}

TEST(FamilyCodesTest, AnElementThatIsNoObjectFailsTheRead)
{
    bool success = true;
    EXPECT_THROW(ReadJson<RequirementSerializer>("12", success), SerializationError);
}

TEST(FamilyCodesTest, UnknownCodeInABinaryListFailsTheList)
{
    const auto bytes = Hex("0B 1E 09 01 0B 02");
    BinaryReader reader(bytes);
    EXPECT_THROW(
        Serialization::Binary::BinarySerializerExtension::ReadList<RequirementSerializer>(reader, 3, nullptr),
        SerializationError);
}
}  // namespace
