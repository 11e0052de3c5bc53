/*
 * Remembers the object's mesh on waking and unloads it on disabling; a mesh filter takes
 * precedence over a skinned renderer, even when its mesh is null.
 */
#include "app/MeshUnloader.h"

#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/MeshFilter.h"
#include "platform/widgets/SkinnedMeshRenderer.h"

TOOLKIT_COMPONENT(MeshUnloader);

void MeshUnloader::Awake()
{
    if (auto* filter = GetComponent<Toolkit::MeshFilter>())
        _mesh = filter->sharedMesh;
    else if (auto* skinned = GetComponent<Toolkit::SkinnedMeshRenderer>())
        _mesh = skinned->sharedMesh;
}

void MeshUnloader::OnDisable()
{
    if (_mesh)
        _mesh->Unload();
}
