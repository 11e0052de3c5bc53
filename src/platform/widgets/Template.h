#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
class ComponentType;

// One component of a template node with the field values the template sets; the rest keep
// the type's defaults.
struct TemplateComponent
{
    const ComponentType* type = nullptr;
    // For a Behaviour; absent keeps the default (enabled).
    std::optional<bool> enabled;
    std::vector<std::pair<const FieldInfo*, FieldSetter>> fields;
};

// One scene object of a template, with its children in order.
struct TemplateNode
{
    std::string name;
    bool active = true;
    int32_t layer = 0;
    std::string tag = "Untagged";
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Vector3 scale = Engine::Vector3::One();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

// An interface template: a tree of named nodes with their components, read once from its data
// file and instantiated any number of times.
struct Template
{
    std::string path;
    TemplateNode root;
};

// Reads a template from its JSON text. The format:
//   { "name": "Button", "active": true, "layer": 5, "tag": "Untagged",
//     "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [x, y, z],
//     "components": [ { "type": "UIWidget", "enabled": true, "fields": { "mWidth": 100 } } ],
//     "children": [ <node>, ... ] }
// Every key but "name" is optional. An unknown key, component type or field, a value of the
// wrong kind, or a reference path that names no node of the template fails the read.
class TemplateReader
{
public:
    // Null with `error` set on failure.
    static std::shared_ptr<const Template> Read(std::string_view text, std::string path, std::string& error);
    // Nodes nest at most this deep and a template holds at most MaxNodes nodes.
    static constexpr int MaxDepth = 48;
    static constexpr size_t MaxNodes = 20000;
};
}  // namespace Toolkit
