/*
 * Intersects the clip regions of the panels above a widget and passes the result to the materials
 * of the renderers below the bound transforms. Init records the transforms; LateUpdate runs the
 * parameterless SetClipRange, which either restores the own shaders through TrySetNoClipping or
 * computes a rectangle and hands it to the optional overload. That one visits _data, where
 * InitRenderData fills each entry's renderer list the first time it is needed.
 */
#include "ui/widgets/UiClipper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UiClipper);

namespace
{
const char* const ClipRange = "_ClipRange";
}

UiClipper::~UiClipper() = default;

void UiClipper::Init(Toolkit::UIWidget* widget)
{
    Init(widget, {Engine::Ref<Engine::SceneObject>(Owner())});
}

void UiClipper::Init(Toolkit::UIWidget* widget,
                     const std::vector<Engine::Ref<Engine::SceneObject>>& transforms)
{
    _widget = widget;
    // Dropping the entries also drops their renderer lists, so renderers are collected afresh
    // after each binding.
    _data.clear();
    for (const auto& ref : transforms)
    {
        ScrollData data;
        data.Transform = ref;
        if (Engine::SceneObject* object = ref.Get(); object && widget)
            data.BaseOffset =
                widget->Owner()->GetTransform().InverseTransformPoint(object->GetTransform().Position());
        _data.push_back(std::move(data));
    }
}

std::string UiClipper::GetShaderName(const std::string& name)
{
    std::string result = name;
    // Strips one trailing space and digit from 1 to 9, then the prefix, so that InitRenderData can
    // build the twin's name from the bare one: "HIDDEN/Foo 1" gives "Foo".
    if (result.size() > 2 && result[result.size() - 2] == ' ' && result.back() >= '1' && result.back() <= '9')
        result.resize(result.size() - 2);
    const std::string hidden = "HIDDEN/";
    if (result.compare(0, hidden.size(), hidden) == 0)
        result.erase(0, hidden.size());
    return result;
}

Engine::Vector2 UiClipper::GetTotalScrollOffset(const Toolkit::UIPanel* panel)
{
    return Toolkit::UIPanel::TotalScrollOffset(panel);
}

bool UiClipper::Equals(const Engine::Vector4& a, const Engine::Vector4& b)
{
    // Only a difference of exactly 0 is below this limit, so the test is exact equality; a NaN
    // component makes it false.
    constexpr float e = std::numeric_limits<float>::denorm_min();
    return std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.z - b.z) < e &&
           std::fabs(a.w - b.w) < e;
}

void UiClipper::InitRenderData(ScrollData& data)
{
    // Set before the object is checked, so a missing object counts as built with an empty list and
    // is not looked up again. Renderers added below the object later are not noticed.
    data.Renderers.emplace();
    Engine::SceneObject* object = data.Transform.Get();
    if (!object)
        return;
    for (Toolkit::Renderer* renderer : object->GetComponentsInChildren<Toolkit::Renderer>())
    {
        RendererData entry;
        entry.Renderer = renderer;
        if (const auto& material = renderer->SharedMaterial(); material && material->GetShader())
        {
            entry.DefaultShader = material->GetShader();
            // "Particles/Additive" looks for "HIDDEN/Particles/Additive UI Clipped".
            entry.ClipShader =
                Toolkit::Shader::Find("HIDDEN/" + GetShaderName(entry.DefaultShader->Name()) + " UI Clipped");
        }
        data.Renderers->push_back(std::move(entry));
    }
}

void UiClipper::SetClipRange(ScrollData& data, const Engine::Vector4& rect)
{
    if (!data.Renderers)
        InitRenderData(data);
    for (RendererData& entry : *data.Renderers)
    {
        Toolkit::Renderer* renderer = entry.Renderer.Get();
        // A missing clipping twin keeps the renderer's own shader: it draws unclipped rather
        // than not at all.
        if (!renderer || !entry.ClipShader)
            continue;
        const auto& material = renderer->GetMaterial();
        if (!material)
            continue;
        // The shader is switched only when it differs, but the rectangle is written on every call
        // because panels may have moved or scrolled.
        if (material->GetShader() != entry.ClipShader)
            material->SetShader(entry.ClipShader);
        material->SetVector(ClipRange, rect);
        material->CountWrite();
    }
}

void UiClipper::SetDefaultShader(ScrollData& data)
{
    if (!data.Renderers)
        InitRenderData(data);
    for (RendererData& entry : *data.Renderers)
    {
        Toolkit::Renderer* renderer = entry.Renderer.Get();
        if (!renderer || !entry.DefaultShader)
            continue;
        const auto& material = renderer->GetMaterial();
        if (material && material->GetShader() != entry.DefaultShader)
            material->SetShader(entry.DefaultShader);
    }
}

void UiClipper::SetClipRange(const std::optional<Engine::Vector4>& rect)
{
    for (ScrollData& data : _data)
    {
        if (rect)
            SetClipRange(data, *rect);
        else
            SetDefaultShader(data);
    }
}

bool UiClipper::TrySetNoClipping()
{
    Toolkit::UIWidget* widget = _widget.Get();
    const Toolkit::UIPanel* panel = widget ? widget->Panel() : nullptr;
    // False means either no panel or a panel with clipping; SetClipRange rules out the first case
    // before calling.
    if (!panel || panel->ClipCount() != 0)
        return false;
    // An unset value also differs from false, so the first call restores the shaders once and
    // later calls skip the work until clipping has applied again.
    if (_haveClipping != false)
        SetClipRange(std::nullopt);
    _haveClipping = false;
    return true;
}

void UiClipper::SetClipRange()
{
    Toolkit::UIWidget* widget = _widget.Get();
    const Toolkit::UIPanel* first = widget ? widget->Panel() : nullptr;
    if (!first || TrySetNoClipping())
        return;
    _haveClipping = true;
    Engine::Vector2 scroll = GetTotalScrollOffset(first->ParentPanel());
    // Starts from about -1.7e38 to 1.7e38 on both axes, so left + width stays finite and each
    // panel can only narrow the rectangle.
    float left = -1.7014117e38f, bottom = -1.7014117e38f;
    float width = 3.4028235e38f, height = 3.4028235e38f;
    const Engine::Transform& firstTransform = first->Owner()->GetTransform();
    for (const Toolkit::UIPanel* p = first; p && !p->NoClip(); p = p->ParentPanel())
    {
        if (!p->HasClipping())
            continue;
        // The scroll begins as the total for the panels above the first; each clipping ancestor's
        // own position is taken off before its region is placed.
        if (p != first)
            scroll -= p->ScrollPosition();
        const Engine::Vector3 v = firstTransform.InverseTransformPoint(p->Owner()->GetTransform().Position());
        const Engine::Vector4 clip = p->FinalClipRegion();
        const float cx = clip.x + v.x + scroll.x, cy = clip.y + v.y + scroll.y;
        const float hw = clip.z / 2, hh = clip.w / 2;
        // Regions hold centre and full size. One spanning -50 to 50 met by one spanning 30 to 130
        // leaves left 30 and width 20. The right and top edges must be taken before left and
        // bottom change.
        const float right = std::min(left + width, cx + hw);
        const float top = std::min(bottom + height, cy + hh);
        left = std::max(left, cx - hw);
        bottom = std::max(bottom, cy - hh);
        width = right - left;
        height = top - bottom;
    }
    const Engine::Vector3 center = firstTransform.TransformPoint({left + width / 2, bottom + height / 2, 0});
    const Engine::Vector3 half = firstTransform.TransformVector({width / 2, height / 2, 0});
    // Regions that do not overlap give a negative width or height, which becomes a half size of 0.
    // The lone Vector4 converts to the optional and so selects the overload that visits _data.
    SetClipRange(Engine::Vector4(center.x, center.y, std::max(half.x, 0.0f), std::max(half.y, 0.0f)));
}
