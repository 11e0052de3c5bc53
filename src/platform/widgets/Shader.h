#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets/Asset.h"

namespace Toolkit
{
// A shader as a state model: its name and the properties it declares.
class Shader : public Asset
{
public:
    explicit Shader(std::string name, std::vector<std::string> properties = {})
        : Asset(std::move(name)), _properties(std::move(properties))
    {
    }
    bool Declares(std::string_view property) const;

    // The registered shader of that name (AssetStore), or null.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // A number for a property name, the same for the same name for the whole run.
    static int32_t PropertyToID(std::string_view name);
    // The name of an id from PropertyToID; empty for an unknown id.
    static std::string PropertyName(int32_t id);

private:
    std::vector<std::string> _properties;
};
}  // namespace Toolkit
