/*
 * Finds an atlas sprite by a linear scan in list order, passing over null entries.
 */
#include "platform/widgets/UIAtlas.h"

namespace Toolkit
{
std::shared_ptr<UISpriteData> UIAtlas::GetSprite(std::string_view name) const
{
    for (const auto& sprite : _sprites)
    {
        if (sprite && sprite->name == name)
            return sprite;
    }
    return nullptr;
}
}  // namespace Toolkit
