#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/UIWidget.h"
#include "ui/widgets/EnableEventSender.h"

// Stacks its listed widgets from the top down by their heights, with gaps and minimum heights
// and a height limit that stretches the flexible members. It lays out only when forced: at
// start, when a member is enabled or disabled, and when its spacing modifier applies.
class WidgetVerticalLayout : public Engine::Behaviour
{
public:
    enum class SpacingType : int32_t
    {
        Prev = 0,
        Next = 1,
    };
    enum class PivotType : int32_t
    {
        Top = 0,
        Center = 1,
        Bottom = 2,
    };

    std::vector<int32_t> Spacing;
    std::vector<int32_t> MinHeights;
    bool IsMinHeights = false;
    bool IsLimited = false;
    int32_t MaxHeight = 0;
    std::vector<bool> Flexible;
    bool SkipDisabledWidget = false;
    SpacingType AddSpacingToWidget = SpacingType::Next;
    PivotType Pivot = PivotType::Top;
    std::vector<Engine::Ref<Toolkit::UIWidget>> List;

    ~WidgetVerticalLayout() override;
    static void DescribeFields(Toolkit::FieldList& fields);

    void Reposition(bool force);
    bool IsActive(size_t index) const;
    int32_t GetWidgetHeight(size_t index) const;

protected:
    void Start() override;
    void Update() override { Reposition(false); }
    void OnDestroy() override { Unsubscribe(); }

private:
    void InitHeights(bool force);
    void Unsubscribe();
    void OnMemberToggled() { Reposition(true); }
    bool IsFlexible(size_t index) const { return index < Flexible.size() && Flexible[index]; }
    int32_t SpacingAt(size_t index) const { return index < Spacing.size() ? Spacing[index] : 0; }
    void PositionWidgets(int32_t height, int32_t flexibleHeight);

    std::vector<int32_t> _heights;
    std::vector<Engine::Ref<EnableEventSender>> _senders;
};
