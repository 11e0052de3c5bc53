#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
// What the toolkit's controls (buttons, progress bars) need of a sprite widget: its sprite name
// and, for a filled sprite, the fill. The drawing itself is the concrete sprite's.
class UIBasicSprite : public UIWidget
{
public:
    enum class Type : int32_t
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
        Advanced = 4,
        TiledRound = 5,
        SlicedAndTiledSides = 6,
        SlicedAndTiledRoundSides = 7,
    };
    enum class FillDirection : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };
    enum class Flip : int32_t
    {
        Nothing = 0,
        Horizontally = 1,
        Vertically = 2,
        Both = 3,
    };
    enum class AdvancedType : int32_t
    {
        Invisible = 0,
        Sliced = 1,
        Tiled = 2,
        TiledRound = 3,
    };

    virtual const std::string& SpriteName() const = 0;
    virtual void SetSpriteName(const std::string& name) = 0;
    virtual Type GetType() const = 0;
    virtual FillDirection GetFillDirection() const = 0;
    virtual void SetFillDirection(FillDirection direction) = 0;
    virtual bool Invert() const = 0;
    virtual void SetInvert(bool invert) = 0;
    virtual float FillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};
}  // namespace Toolkit
