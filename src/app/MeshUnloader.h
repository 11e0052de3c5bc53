#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Mesh.h"

// Releases the mesh of its object from memory when the object is disabled.
class MeshUnloader : public Engine::Behaviour
{
protected:
    void Awake() override;
    void OnDisable() override;

private:
    std::shared_ptr<Toolkit::Mesh> _mesh;
};
