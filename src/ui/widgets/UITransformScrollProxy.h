#pragma once

#include "platform/widgets/DelegateList.h"
#include "ui/widgets/UiClipper.h"

// A clipper for a list of transforms that also moves them with its widget's scroll offset.
class UITransformScrollProxy : public UiClipper
{
public:
    std::vector<Engine::Ref<Engine::SceneObject>> List;
    // Each component the largest float: not placed yet.
    static const Engine::Vector3 DefaultPanelOffset;

    ~UITransformScrollProxy() override;
    static void DescribeFields(Toolkit::FieldList& fields);

    void Init(Toolkit::UIWidget* widget) override;
    // The handler of the widget's scrolled event.
    void Scroll(Toolkit::UIWidget* widget, Engine::Vector3 offset);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Vector3 _lastPanelOffset = DefaultPanelOffset;
    Toolkit::DelegateHandle _scrolled;
    Engine::Ref<Toolkit::UIWidget> _listened;
};
