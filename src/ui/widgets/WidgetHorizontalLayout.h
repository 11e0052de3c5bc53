#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/UIWidget.h"

// Lays its listed widgets out left to right by their widths, with gaps, minimum widths, and a
// width limit that stretches the flexible members or shrinks the gaps. It re-lays out whenever
// a width or an active flag changed (looked at every frame).
class WidgetHorizontalLayout : public Engine::Behaviour
{
public:
    enum class PivotType : int32_t
    {
        Left = 0,
        Center = 1,
        Right = 2,
    };

    PivotType Pivot = PivotType::Center;
    std::vector<int32_t> Spacing;
    std::vector<int32_t> MinWidths;
    bool IsMinWidths = false;
    bool IsLimited = false;
    int32_t MaxWidth = 0;
    std::vector<bool> Flexible;
    bool ReduceSpacing = false;
    bool SkipDisabledWidget = false;
    std::vector<Engine::Ref<Toolkit::UIWidget>> List;

    static void DescribeFields(Toolkit::FieldList& fields);

    void Reposition(bool force);
    bool IsActive(size_t index) const;
    int32_t GetWidgetWidth(size_t index) const;
    // The gap after member `index`, counted only when the next member is active and (with
    // isFirst) this one too.
    int32_t GetSpacing(int64_t index, bool isFirst) const;
    bool IsChanged() const;

protected:
    void Start() override { Reposition(true); }
    void Update() override { Reposition(false); }

private:
    void InitWidths(bool force);

    // The widths and active flags at the last layout.
    std::vector<int32_t> _widths;
    std::vector<bool> _enabled;
    bool IsFlexible(size_t index) const { return index < Flexible.size() && Flexible[index]; }
    void PositionWidgets(int32_t width, int32_t flexibleWidth, double factor);
};
