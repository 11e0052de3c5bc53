#pragma once

#include <string>
#include <vector>

#include "net/JSONNode.h"

namespace Helper
{
// The texts of a JSON array, one per element in order; a missing or non-array node gives none.
std::vector<std::string> ParseArray(const SimpleJson::JSONNodePtr& node);
}  // namespace Helper
