#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/widgets/Template.h"

namespace Engine
{
class SceneObject;
}

namespace Toolkit
{
// The interface templates by resource path ("GUI/Dynamics/Controls/Blocks/Improve" is the
// file "GUI/Dynamics/Controls/Blocks/Improve.json" under the resource root). Each is read once
// and kept; a template that fails to read is logged once and reads as missing from then on.
// Cleared by the static-state reset.
class Templates
{
public:
    // Null when missing or broken.
    static std::shared_ptr<const Template> Load(const std::string& path);
    // An instance under `parent`; null when the template is missing or broken.
    static Engine::SceneObject* Instantiate(const std::string& path, Engine::SceneObject* parent);
    // Puts a template in the cache under a path, as a preloaded one (replaces an earlier one).
    static void Add(const std::string& path, std::shared_ptr<const Template> value);
    // Reads a template from text into the cache; false (logged) when it fails.
    static bool AddFromText(const std::string& path, std::string_view text);
    static void Clear();
};

// Builds an instance of a template under `parent` (null: a new root). The whole tree is made
// inactive, its field values and references set, and then the root is activated as the
// template says, so each component wakes with its fields already in place.
Engine::SceneObject* Instantiate(const Template& source, Engine::SceneObject* parent);

// Clones a live object with its subtree under `parent` through the same field tables: the
// copy's references to objects inside the cloned subtree point at their copies, references to
// anything outside keep pointing there. Null (logged) when a component of the subtree is of a
// type that is not registered.
Engine::SceneObject* Instantiate(Engine::SceneObject* original, Engine::SceneObject* parent);
}  // namespace Toolkit
