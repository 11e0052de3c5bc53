/*
 * Turns the JSON text of a template into a tree of nodes, checking everything on the way. Read
 * parses the text, then a Reader walks the nodes recursively, looks up component types and fields
 * in the registry and keeps a setter for each field value. Reference paths are only collected
 * during the walk and are checked once the tree is complete. The first failure ends the read with
 * a message that says where it happened, and no partial template is returned.
 */
#include "platform/widgets/Template.h"

#include <limits>

#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/JsonValue.h"

namespace Toolkit
{
namespace
{
// Serves one read only: the error, the node count and the collected paths build up over the whole
// tree and are not reset.
class Reader
{
public:
    std::string error;

    // Fills the node from its JSON and calls itself for the children. On false the node may be
    // half filled and must be dropped.
    bool Node(const JsonValue& json, TemplateNode& node, int depth, const std::string& where)
    {
        if (depth > TemplateReader::MaxDepth)
            return Fail(where, "nodes nest too deep");
        // Counts over the whole tree, not per parent: node 20000 still passes, the next one fails.
        if (++_nodeCount > TemplateReader::MaxNodes)
            return Fail(where, "too many nodes");
        if (!json.IsObject())
            return Fail(where, "a node must be an object");
        // Fetched before the loop, so that messages can name the node wherever "name" stands among
        // the keys.
        const JsonValue* name = json.Find("name");
        if (!name || !name->IsString())
            return Fail(where, "a node needs a \"name\" string");
        node.name = name->text;
        // The path used in messages: a child "Icon" of the root "Button" becomes "Button/Icon".
        const std::string here = where.empty() ? node.name : where + "/" + node.name;
        // The JSON reader refuses duplicate keys, so each branch runs at most once per node and
        // the lists are not appended to twice.
        for (const auto& [key, value] : json.members)
        {
            if (key == "name")
                continue;
            if (key == "active")
            {
                if (!value.IsBool())
                    return Fail(here, "\"active\" must be a bool");
                node.active = value.boolean;
            }
            else if (key == "layer")
            {
                // A layer written as 5.0 fails, since isInteger needs a number without fraction or
                // exponent. The range check comes before the cast, which therefore cannot lose
                // bits.
                if (!value.IsNumber() || !value.isInteger || value.integer < 0 || value.integer > 31)
                    return Fail(here, "\"layer\" must be an integer 0..31");
                node.layer = static_cast<int32_t>(value.integer);
            }
            else if (key == "tag")
            {
                if (!value.IsString())
                    return Fail(here, "\"tag\" must be a string");
                node.tag = value.text;
            }
            else if (key == "position" || key == "scale")
            {
                Resolved<Engine::Vector3> v;
                ParseContext ctx;
                if (!FieldTraits<Engine::Vector3>::Parse(value, v, ctx))
                    return Fail(here, "\"" + key + "\": " + ctx.error);
                (key == "position" ? node.position : node.scale) = v(_noRefs);
            }
            else if (key == "rotation")
            {
                Resolved<Engine::Quaternion> q;
                ParseContext ctx;
                if (!FieldTraits<Engine::Quaternion>::Parse(value, q, ctx))
                    return Fail(here, "\"rotation\": " + ctx.error);
                node.rotation = q(_noRefs);
            }
            else if (key == "components")
            {
                if (!value.IsArray())
                    return Fail(here, "\"components\" must be an array");
                for (const JsonValue& item : value.items)
                {
                    TemplateComponent component;
                    if (!Component(item, component, here))
                        return false;
                    node.components.push_back(std::move(component));
                }
            }
            else if (key == "children")
            {
                if (!value.IsArray())
                    return Fail(here, "\"children\" must be an array");
                node.children.reserve(value.items.size());
                for (const JsonValue& item : value.items)
                {
                    TemplateNode child;
                    // The child is added only when its whole subtree was read; a failure below
                    // passes straight up with its message already set.
                    if (!Node(item, child, depth + 1, here))
                        return false;
                    node.children.push_back(std::move(child));
                }
            }
            else
                return Fail(here, "unknown key \"" + key + "\"");
        }
        return true;
    }

    // Every reference path must name a node of the template.
    bool CheckPaths(const TemplateNode& root)
    {
        for (const auto& [path, where] : _paths)
        {
            if (!Resolves(root, path))
                return Fail(where, "reference \"" + path + "\" names no node of the template");
        }
        return true;
    }

private:
    // The only resolver used while reading: node values hold no references.
    class NoRefs final : public RefResolver
    {
    public:
        Engine::SceneObject* ResolveObject(std::string_view) const override { return nullptr; }
        void Missing(std::string_view) const override {}
    };

    // Keeps the first message and returns false, so callers can report and leave in one statement.
    // The place is left out while it is still empty, as for a root without a name.
    bool Fail(const std::string& where, const std::string& what)
    {
        if (error.empty())
            error = (where.empty() ? std::string() : "'" + where + "': ") + what;
        return false;
    }

    bool Component(const JsonValue& json, TemplateComponent& component, const std::string& where)
    {
        if (!json.IsObject())
            return Fail(where, "a component must be an object");
        // The type must be known before the loop, since "fields" is looked up in it and may stand
        // before "type" in the file.
        const JsonValue* type = json.Find("type");
        if (!type || !type->IsString())
            return Fail(where, "a component needs a \"type\" string");
        component.type = ComponentRegistry::Find(type->text);
        if (!component.type)
            return Fail(where, "unknown component type \"" + type->text + "\"");
        // Gives messages a place such as "Button UIWidget".
        const std::string here = where + " " + type->text;
        for (const auto& [key, value] : json.members)
        {
            if (key == "type")
                continue;
            if (key == "enabled")
            {
                if (!value.IsBool())
                    return Fail(here, "\"enabled\" must be a bool");
                component.enabled = value.boolean;
            }
            else if (key == "fields")
            {
                if (!value.IsObject())
                    return Fail(here, "\"fields\" must be an object");
                for (const auto& [fieldName, fieldValue] : value.members)
                {
                    // The template keeps this pointer and the one to the type, so the registry's
                    // descriptions must outlive it.
                    const FieldInfo* field = component.type->Fields().Find(fieldName);
                    if (!field)
                        return Fail(here, "unknown field \"" + fieldName + "\"");
                    ParseContext ctx;
                    FieldSetter setter;
                    if (!field->parse(fieldValue, setter, ctx))
                        return Fail(here, "field \"" + fieldName + "\" (" + field->kind + "): " + ctx.error);
                    // Remembers each path with the field that holds it, so that a failed check
                    // later can still say where the reference stands.
                    for (auto& path : ctx.objectPaths)
                        _paths.emplace_back(std::move(path), here + "." + fieldName);
                    component.fields.emplace_back(field, std::move(setter));
                }
            }
            else
                return Fail(here, "unknown key \"" + key + "\"");
        }
        return true;
    }

    // Walks down from the root by child names. The root's own name is not part of a path: under
    // "Button", the node is "Icon/Glow", not "Button/Icon/Glow". Both "." and an empty path mean
    // the root.
    static bool Resolves(const TemplateNode& root, std::string_view path)
    {
        if (path == ".")
            return true;
        const TemplateNode* node = &root;
        while (!path.empty())
        {
            const size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            const TemplateNode* next = nullptr;
            // The first child of that name is taken, with no return to a later one: if only the
            // second of two "Icon" nodes has a "Glow", "Icon/Glow" does not resolve.
            for (const TemplateNode& child : node->children)
            {
                if (child.name == part)
                {
                    next = &child;
                    break;
                }
            }
            if (!next)
                return false;
            node = next;
            // No slash was found, so this was the last part. A trailing slash instead leaves an
            // empty rest, which ends the loop with the same node.
            if (slash == std::string_view::npos)
                break;
            path.remove_prefix(slash + 1);
        }
        return true;
    }

    NoRefs _noRefs;
    size_t _nodeCount = 0;
    // Pairs of a reference path and the place it was read from.
    std::vector<std::pair<std::string, std::string>> _paths;
};
}  // namespace

std::shared_ptr<const Template> TemplateReader::Read(std::string_view text, std::string path,
                                                     std::string& error)
{
    // Cleared first, so a message from an earlier read does not remain after a success.
    error.clear();
    JsonReader::Result parsed = JsonReader::Parse(text);
    if (!parsed.Ok())
    {
        error = "invalid JSON: " + parsed.error;
        return nullptr;
    }
    auto result = std::make_shared<Template>();
    result->path = std::move(path);
    Reader reader;
    // The paths are checked only if the walk succeeded, since a partial tree would report
    // references as missing that are merely unread.
    if (!reader.Node(parsed.value, result->root, 0, "") || !reader.CheckPaths(result->root))
    {
        error = reader.error;
        return nullptr;
    }
    return result;
}
}  // namespace Toolkit
