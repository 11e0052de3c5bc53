/*
 * Answers property lookups from one map of floats and one of vectors; a name never set here reads
 * as a default value, even when the shader declares it.
 */
#include "platform/widgets/Material.h"

namespace Toolkit
{
bool Material::HasProperty(std::string_view name) const
{
    return _floats.count(name) || _vectors.count(name) || (_shader && _shader->Declares(name));
}

float Material::GetFloat(std::string_view name) const
{
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

Engine::Vector4 Material::GetVector(std::string_view name) const
{
    auto it = _vectors.find(name);
    return it == _vectors.end() ? Engine::Vector4() : it->second;
}

void Material::CopyPropertiesFromMaterial(const Material& other)
{
    // The maps are replaced whole, so names only this material had are gone; its render queue and
    // write count stay.
    _floats = other._floats;
    _vectors = other._vectors;
    _mainTexture = other._mainTexture;
}
}  // namespace Toolkit
