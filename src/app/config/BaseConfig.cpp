/*
 * Swaps a missing node for an empty object before the base record is built; a non-null node passes
 * through unchanged.
 */
#include "app/config/BaseConfig.h"

namespace Configs
{
namespace
{
SimpleJson::JSONNodePtr ObjectOrEmpty(SimpleJson::JSONNodePtr node)
{
    if (SimpleJson::JSONNode::IsNull(node))
        return std::make_shared<SimpleJson::JSONClass>();
    return node;
}
}  // namespace

BaseConfig::BaseConfig(SimpleJson::JSONNodePtr node) : Data::BaseData(ObjectOrEmpty(std::move(node))) {}
}  // namespace Configs
