#pragma once

#include <memory>
#include <vector>

#include "dictionary/records/AwardBase.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The base of the reward records that carry one list of awards. Derived records describe their
// own fields first and then call Describe here.
//
// Every hero experience award reads as two entries, the award and its counselor copy; the
// copies and power awards are left out when the list is written, so a list writes back as read.
// In JSON a record without "presentsContainer" / "pr" asks to be left out of its collection.
class AwardsSerializer : public ISerializable
{
public:
    std::vector<std::shared_ptr<AwardBase>> Awards;

    template <class V>
    void Describe(V& v)
    {
        namespace Json = Serialization::Json;
        if constexpr (V::IsJson)
        {
            const auto container = Json::JsonRead::Member(v.Data(), "presentsContainer");
            const auto pr = Json::JsonRead::Member(container, "pr");
            if (!Json::JsonRead::IsPresent(pr))
            {
                v.Reject();
                return;
            }
            Awards.clear();
            if (!pr->IsArray())
                return;
            AddWithCounselorCopies(Json::JsonSerializerExtension::ReadList<AwardBase::Serializer>(
                std::static_pointer_cast<SimpleJson::JSONArray>(pr), v.Context()));
        }
        else if constexpr (V::IsReading)
        {
            auto& reader = v.Reader();
            Awards.clear();
            AddWithCounselorCopies(
                Serialization::Binary::BinarySerializerExtension::ReadList<AwardBase::Serializer>(
                    reader, reader.template ReadCount<uint8_t>(), v.Context()));
        }
        else
        {
            Serialization::Binary::BinarySerializerExtension::WriteList<AwardBase::Serializer, uint8_t>(
                v.Writer(), WrittenAwards(), "NewbieQuestTask.Awards");
        }
    }
    SERIALIZABLE_RECORD(AwardsSerializer)

private:
    void AddWithCounselorCopies(std::vector<std::shared_ptr<AwardBase>> awards);
    std::vector<std::shared_ptr<AwardBase>> WrittenAwards() const;
};
}  // namespace DictionaryInfo
