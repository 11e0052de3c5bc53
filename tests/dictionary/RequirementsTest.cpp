#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordHelpers.h"
#include "dictionary/records/BuildingRequirement.h"
#include "dictionary/records/CounselorSkillRequirement.h"
#include "dictionary/records/HumanLevelRequirement.h"
#include "dictionary/records/SpecialResearchRequirement.h"
#include "dictionary/records/UnitImproveRequirement.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/JsonSerializerExtension.h"
#include "net/JSONArray.h"

namespace
{
using namespace DictionaryInfo;
using namespace RecordHelpers;
using Serialization::BinarySerializingContext;
using TestBytes::Hex;
using TestBytes::ToHex;

std::shared_ptr<RequirementBase> Requirement(const std::string& json)
{
    bool success = false;
    auto requirement = ValueFromJson<RequirementBase::Serializer>(json, success);
    return success ? requirement : nullptr;
}

TEST(RequirementTest, ACounselorSkillInBytes)
{
    const auto requirement = std::dynamic_pointer_cast<CounselorSkillRequirement>(
        ValueFromBytes<RequirementBase::Serializer>(Hex("07 05 2C 01 02")));
    ASSERT_NE(requirement, nullptr);
    EXPECT_EQ(requirement->Level, 5);
    EXPECT_EQ(requirement->SkillId, 300);
    EXPECT_EQ(requirement->CounselorId, 2);
    EXPECT_EQ(requirement->Id(), Api::RequirementType::CounselorSkill);
    BinarySerializingContext context;
    EXPECT_EQ(ToHex(ValueBytes<RequirementBase::Serializer>(requirement, &context)), "07 05 2C 01 02");
    // The inherited level goes under the kind's own name; the skill always under one name.
    EXPECT_TRUE(context.Properties.contains("CounselorSkillRequirement.Level"));
    EXPECT_TRUE(context.Properties.contains("CounselorSkillRequirement.Type"));
    EXPECT_TRUE(context.Properties.contains("HumanSkillRequirement.SkillId"));
    EXPECT_FALSE(context.Properties.contains("CounselorSkillRequirement.SkillId"));
}

TEST(RequirementTest, AHeroLevelIsTheBaseLevelKind)
{
    const auto requirement = ValueFromBytes<RequirementBase::Serializer>(Hex("0B 1E"));
    ASSERT_NE(requirement, nullptr);
    EXPECT_EQ(typeid(*requirement), typeid(HumanLevelRequirement));
    EXPECT_EQ(static_cast<HumanLevelRequirement&>(*requirement).Level, 30);
}

TEST(RequirementTest, ASkillIdIsSixteenBitsSigned)
{
    const auto requirement = Requirement(R"({"t": 7, "l": 1, "s": 40000, "c": 1})");
    EXPECT_THROW(ValueBytes<RequirementBase::Serializer>(requirement), std::overflow_error);
}

TEST(RequirementTest, MissingNumbersReadAsZero)
{
    const auto building =
        std::dynamic_pointer_cast<BuildingRequirement>(Requirement(R"({"t": 1, "bi": 4, "l": 10})"));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->Count, 0);
    EXPECT_EQ(building->BuildingId, 4);
    EXPECT_EQ(building->Level, 10);
}

TEST(RequirementTest, KindsWithTheirOwnKeys)
{
    const auto special = std::dynamic_pointer_cast<SpecialResearchRequirement>(
        Requirement(R"({"t": 12, "s": 9, "l": 99, "skillLevel": 3})"));
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->Level, 3);
    const auto improve =
        std::dynamic_pointer_cast<UnitImproveRequirement>(Requirement(R"({"t": 10, "ii": 5, "il": 2})"));
    ASSERT_NE(improve, nullptr);
    EXPECT_EQ(improve->ImproveId, 5);
    EXPECT_EQ(improve->Level, 2);
}

TEST(RequirementTest, AJsonListSkipsCodesWithoutAKind)
{
    const auto array = std::static_pointer_cast<SimpleJson::JSONArray>(
        Json(R"([{"t": 11, "l": 1}, {"t": 9}, {"t": 16}, {"t": 0}, {"t": 18}, {"t": 2, "r": 7, "l": 2}])"));
    const auto list =
        Serialization::Json::JsonSerializerExtension::ReadList<RequirementBase::Serializer>(array, nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->Type, Api::RequirementType::Research);
}

TEST(RequirementTest, ABinaryListWithACodeWithoutAKindFails)
{
    // The code 9 is followed by bytes that cannot be told from the next requirement's.
    const auto bytes = Hex("02 09 0B 01");
    Serialization::Binary::BinaryReader reader(bytes);
    EXPECT_THAT(
        ErrorOf(
            [&]
            {
                Serialization::Binary::BinarySerializerExtension::ReadList<RequirementBase::Serializer>(
                    reader, reader.ReadCount<uint8_t>(), nullptr);
            }),
        testing::HasSubstr("unknown requirement code 9 at offset 1"));
}

TEST(RequirementTest, EveryKindWritesBackWhatItRead)
{
    for (const char* json :
         {R"({"t": 1, "c": 1, "bi": 2, "bt": 3, "l": 4, "count": 5})", R"({"t": 2, "r": -300, "l": 2})",
          R"({"t": 3, "l": 1, "s": 500})", R"({"t": 4, "bi": 1, "bt": 2, "l": 3})",
          R"({"t": 5, "r": 1, "l": 1})", R"({"t": 6, "r": 9})", R"({"t": 7, "l": 1, "s": 2, "c": 3})",
          R"({"t": 8, "l": 4, "c": 5})", R"({"t": 10, "ii": 1, "il": 1})", R"({"t": 11, "l": 30})",
          R"({"t": 12, "s": 1, "skillLevel": 2})", R"({"t": 13, "stoneType": 1, "c": 2, "bonusType": 3})",
          R"({"t": 14, "researchId": 200, "l": 1})", R"({"t": 15, "researchId": 2000, "l": 1})",
          R"({"t": 17, "count": 3})"})
    {
        const auto requirement = Requirement(json);
        ASSERT_NE(requirement, nullptr) << json;
        const auto bytes = ValueBytes<RequirementBase::Serializer>(requirement);
        size_t left = 1;
        const auto again = ValueFromBytes<RequirementBase::Serializer>(bytes, &left);
        EXPECT_EQ(left, 0u) << json;
        EXPECT_EQ(again->Type, requirement->Type) << json;
        EXPECT_EQ(ToHex(ValueBytes<RequirementBase::Serializer>(again)), ToHex(bytes)) << json;
    }
}
}  // namespace
