#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Shader.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIWidget.h"

// Clips the ordinary renderers under a set of transforms to the clipping panels above a
// widget: late in each frame their materials get the clipping twin of their shader with the
// "_ClipRange" vector (world centre x, y and half width, height) of the intersection of those
// panels, and get their own shaders back once no clipping applies.
class UiClipper : public Engine::Behaviour
{
public:
    struct RendererData
    {
        Engine::Ref<Toolkit::Renderer> Renderer;
        std::shared_ptr<Toolkit::Shader> DefaultShader;
        std::shared_ptr<Toolkit::Shader> ClipShader;
    };

    struct ScrollData
    {
        Engine::Ref<Engine::SceneObject> Transform;
        // The transform's position in the widget's space at initialisation.
        Engine::Vector3 BaseOffset;
        // Built on first use.
        std::optional<std::vector<RendererData>> Renderers;
    };

    ~UiClipper() override;

    virtual void Init(Toolkit::UIWidget* widget);
    void Init(Toolkit::UIWidget* widget, const std::vector<Engine::Ref<Engine::SceneObject>>& transforms);

    // The per-frame update.
    void SetClipRange();
    // Applies a rectangle, or without one restores the own shaders.
    void SetClipRange(const std::optional<Engine::Vector4>& rect);

    static void SetClipRange(ScrollData& data, const Engine::Vector4& rect);
    static void SetDefaultShader(ScrollData& data);
    static void InitRenderData(ScrollData& data);
    // "Particles/Additive 2" gives "Particles/Additive"; a leading "HIDDEN/" is dropped.
    static std::string GetShaderName(const std::string& name);
    static Engine::Vector2 GetTotalScrollOffset(const Toolkit::UIPanel* panel);
    // Restores the own shaders when no clipping applies; true then.
    bool TrySetNoClipping();
    // Every component differs by less than the smallest positive float.
    static bool Equals(const Engine::Vector4& a, const Engine::Vector4& b);

    Toolkit::UIWidget* Widget() const { return _widget.Get(); }
    std::optional<bool> HaveClipping() const { return _haveClipping; }
    const std::vector<ScrollData>& Data() const { return _data; }

protected:
    void LateUpdate() override { SetClipRange(); }

    Engine::Ref<Toolkit::UIWidget> _widget;
    std::optional<bool> _haveClipping;
    std::vector<ScrollData> _data;
};
