#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/UIWidget.h"

// A widget that fits another widget to itself in its anchoring step: by height, by width, by
// the smaller or larger ratio, or by comparing aspects, through a scale or through the fitted
// widget's size, from the fitted widget's design size `OriginalSize`.
class WidgetFitter : public Toolkit::UIWidget
{
public:
    enum class FitOptions : int32_t
    {
        FitHeight = 0,
        FitWidth = 1,
        FitMinimal = 2,
        FitMaximal = 3,
        CorrectFitMin = 4,
        CorrectFitMax = 5,
    };

    FitOptions FitType = FitOptions::FitMinimal;
    Engine::Vector2 OriginalSize;
    Engine::Ref<Toolkit::UIWidget> WidgetToFit;
    bool FitViaScale = false;

    static void DescribeFields(Toolkit::FieldList& fields);
    // Fits now (what the anchoring step runs after the base's).
    void Fit();

protected:
    void OnAnchor() override;

private:
    void FitByHeight(Toolkit::UIWidget& fitted);
    void FitByWidth(Toolkit::UIWidget& fitted);
};
