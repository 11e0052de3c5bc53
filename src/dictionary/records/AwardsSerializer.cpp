/*
 * Converts between the list of awards as stored and the list the game works with. Reading adds a
 * counselor copy after each experience award, and writing filters the derived entries out again,
 * so the two methods must stay in step.
 */
#include "dictionary/records/AwardsSerializer.h"

#include "dictionary/records/PowerAward.h"
#include "dictionary/records/XpAward.h"

namespace DictionaryInfo
{
// Appends to Awards, which the caller clears first. A list of item, experience, item becomes item,
// experience, counselor experience, item.
void AwardsSerializer::AddWithCounselorCopies(std::vector<std::shared_ptr<AwardBase>> awards)
{
    Awards.reserve(awards.size());
    for (auto& award : awards)
    {
        const bool xp = award->Type() == Api::PresentType::Xp;
        Awards.push_back(award);
        if (xp)
            Awards.push_back(std::make_shared<XpAward>(*award, Api::HeroType::Counselor));
    }
}

std::vector<std::shared_ptr<AwardBase>> AwardsSerializer::WrittenAwards() const
{
    std::vector<std::shared_ptr<AwardBase>> written;
    written.reserve(Awards.size());
    for (const auto& award : Awards)
    {
        if (!award || dynamic_cast<const PowerAward*>(award.get()) != nullptr)
            continue;
        // A copy is known only by its hero type. Writing it would make the next read produce one
        // experience entry too many.
        if (const auto* xp = dynamic_cast<const XpAward*>(award.get());
            xp != nullptr && xp->HeroType == Api::HeroType::Counselor)
            continue;
        written.push_back(award);
    }
    return written;
}
}  // namespace DictionaryInfo
