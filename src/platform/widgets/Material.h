#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Vector4.h"
#include "platform/widgets/Asset.h"
#include "platform/widgets/Shader.h"
#include "platform/widgets/Texture.h"

namespace Toolkit
{
// A material as a state model: a shader, a main texture and named float and vector properties.
// Copying a material makes an independent one, as instantiating does.
class Material : public Asset
{
public:
    explicit Material(std::string name = {}, std::shared_ptr<Shader> shader = nullptr)
        : Asset(std::move(name)), _shader(std::move(shader))
    {
    }

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }
    const std::shared_ptr<Texture>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { _mainTexture = std::move(texture); }
    int32_t RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int32_t queue) { _renderQueue = queue; }

    // Set on the material or declared by its shader.
    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, Engine::Vector4 value) { _vectors[std::string(name)] = value; }
    void SetVector(int32_t propertyId, Engine::Vector4 value)
    {
        SetVector(Shader::PropertyName(propertyId), value);
    }
    Engine::Vector4 GetVector(std::string_view name) const;
    // Every property value and the main texture of the other (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

    // How many times a property write reached the material; lets tests see skipped writes.
    int32_t WriteCount() const { return _writes; }
    void CountWrite() { ++_writes; }

private:
    std::shared_ptr<Shader> _shader;
    std::shared_ptr<Texture> _mainTexture;
    int32_t _renderQueue = -1;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Engine::Vector4, std::less<>> _vectors;
    int32_t _writes = 0;
};
}  // namespace Toolkit
