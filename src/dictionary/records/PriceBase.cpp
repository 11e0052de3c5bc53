#include "dictionary/records/PriceBase.h"

#include "dictionary/records/ItemPrice.h"
#include "dictionary/records/JewelPrice.h"
#include "dictionary/records/MaterialPrice.h"
#include "dictionary/records/MoneyPrice.h"
#include "dictionary/records/ResourcePrice.h"
#include "dictionary/records/RuneFragmentPrice.h"
#include "dictionary/records/RunePrice.h"

namespace DictionaryInfo
{
using Api::PriceType;

std::shared_ptr<PriceBase> PriceBase::Serializer::Create(int32_t code)
{
    std::shared_ptr<PriceBase> price;
    switch (static_cast<PriceType>(code))
    {
        case PriceType::Item:
        case PriceType::AllianceInventoryItem:
            price = std::make_shared<ItemPrice>();
            break;
        case PriceType::Money:
            price = std::make_shared<MoneyPrice>();
            break;
        case PriceType::Resource:
        case PriceType::AllianceResource:
            price = std::make_shared<ResourcePrice>();
            break;
        case PriceType::Material:
            price = std::make_shared<MaterialPrice>();
            break;
        case PriceType::Jewelry:
            price = std::make_shared<JewelPrice>();
            break;
        case PriceType::Rune:
            price = std::make_shared<RunePrice>();
            break;
        case PriceType::RuneFragment:
            price = std::make_shared<RuneFragmentPrice>();
            break;
        default:
            // Undefined, loyalty points and anything newer.
            return nullptr;
    }
    price->Type = static_cast<PriceType>(code);
    return price;
}
}  // namespace DictionaryInfo
