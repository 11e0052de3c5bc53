#pragma once

#include <string>

#include "platform/widgets/DelegateList.h"
#include "platform/widgets/UIButtonColor.h"

namespace Toolkit
{
class UIBasicSprite;

// A button: UIButtonColor's states, a sprite name per state shown on the target sprite, and
// the onClick handlers, each guarded, run on a click while the button is enabled.
class UIButton : public UIButtonColor
{
public:
    std::string normalSprite;
    std::string hoverSprite;
    std::string pressedSprite;
    std::string disabledSprite;

    static void DescribeFields(FieldList& fields);

    DelegateList<> onClick;
    // The button whose onClick handlers are running, or null.
    static UIButton* current;

    void SetState(State state, bool instant) override;
    void OnClick() override;

protected:
    void Awake() override;
    // Shows the sprite of that name on the target sprite (an empty name: the normal one).
    void SetSprite(const std::string& name);
    UIBasicSprite* TargetSprite() const;
};
}  // namespace Toolkit
