/*
 * Turns parsed templates and live objects into new scene object trees. A path goes through Load,
 * which answers from a shared cache or reads and parses the text, and the result goes to the
 * template overload of Instantiate. Both overloads work in two passes: objects and components are
 * made first under an inactive root, and field values are set afterwards, because a field may
 * refer to something created later in the walk. The root gets its real active state last.
 */
#include "platform/widgets/Templates.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
namespace
{
// Allocated once and never deleted, so code that runs during static destruction can still reach
// it. A null value is a valid entry and marks a path whose load failed.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache()
{
    static auto* cache = new std::map<std::string, std::shared_ptr<const Template>, std::less<>>;
    return *cache;
}

STATIC_STATE_RESET(ToolkitTemplates, [] { Templates::Clear(); });

// Looks paths up from the root of the instance being built, so two instances of one template each
// get references to their own objects.
class InstanceResolver final : public RefResolver
{
public:
    InstanceResolver(Engine::SceneObject* root, std::string name) : _root(root), _name(std::move(name)) {}

    Engine::SceneObject* ResolveObject(std::string_view path) const override
    {
        // "." names the instance root itself and is answered without a search.
        if (path == ".")
            return _root;
        return _root->Find(path);
    }

    void Missing(std::string_view what) const override
    {
        Engine::Log::Warning("Template '" + _name + "': " + std::string(what) + " not found");
    }

private:
    Engine::SceneObject* _root;
    std::string _name;
};

// A created component and the template entry whose fields it has yet to receive. Both pointers are
// borrowed: the template must stay alive and unchanged until the setters have run.
struct PendingFields
{
    Engine::Component* component;
    const TemplateComponent* source;
};

void Place(Engine::SceneObject& object, const TemplateNode& node)
{
    object.SetLayer(node.layer);
    object.SetTag(node.tag);
    Engine::Transform& t = object.GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
}

// Fills one object depth first, its own components before its children. Fields are only queued in
// `pending`, in creation order: a root with components A and B and a child with C gives A, B, C.
void Build(Engine::SceneObject& object, const TemplateNode& node, std::vector<PendingFields>& pending)
{
    Place(object, node);
    for (const TemplateComponent& component : node.components)
    {
        Engine::Component* created = component.type->Create(object);
        // A component that could not be made is left out together with its fields; the rest of the
        // tree is still built.
        if (!created)
            continue;
        // With no stored value the component keeps the state it was created with. A value on
        // something other than a Behaviour is ignored.
        if (component.enabled.has_value())
        {
            if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(created))
                behaviour->SetEnabled(*component.enabled);
        }
        // Takes the address of the template's own entry, so the loop variable must stay a
        // reference; a copy would be gone before the setters run.
        pending.push_back({created, &component});
    }
    for (const TemplateNode& childNode : node.children)
    {
        Engine::SceneObject* child = Engine::SceneObject::Create(childNode.name, &object);
        if (!child)
            continue;
        // Can be set right away, as the inactive root above holds the whole tree back.
        child->SetActive(childNode.active);
        Build(*child, childNode, pending);
    }
}

// Maps originals to their copies, objects and components alike. A pointer it does not know, null
// included, comes back unchanged, which keeps references to things outside the clone.
class CloneMap final : public RefMap
{
public:
    std::unordered_map<Engine::Object*, Engine::Object*> copies;
    Engine::Object* Map(Engine::Object* original) const override
    {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }
};
}  // namespace

std::shared_ptr<const Template> Templates::Load(const std::string& path)
{
    auto& cache = Cache();
    // Tests for the entry, not for a non-null value: a cached null is a failed load and is
    // returned without another read.
    auto it = cache.find(path);
    if (it != cache.end())
        return it->second;
    std::shared_ptr<const Template> result;
    if (auto text = Engine::Resources::LoadText(path))
    {
        std::string error;
        result = TemplateReader::Read(*text, path, error);
        if (!result)
            Engine::Log::Error("Template '" + path + "' cannot be read: " + error);
    }
    cache.emplace(path, result);
    return result;
}

Engine::SceneObject* Templates::Instantiate(const std::string& path, Engine::SceneObject* parent)
{
    // This shared_ptr keeps the template alive through the build even if the cache is cleared or
    // the entry replaced meanwhile.
    auto value = Load(path);
    return value ? Toolkit::Instantiate(*value, parent) : nullptr;
}

void Templates::Add(const std::string& path, std::shared_ptr<const Template> value)
{
    // Assignment, unlike emplace, also overwrites a null left by a failed Load.
    Cache()[path] = std::move(value);
}

bool Templates::AddFromText(const std::string& path, std::string_view text)
{
    std::string error;
    auto value = TemplateReader::Read(text, path, error);
    // On failure an entry already stored under the path stays as it was.
    if (!value)
    {
        Engine::Log::Error("Template '" + path + "' cannot be read: " + error);
        return false;
    }
    Add(path, std::move(value));
    return true;
}

void Templates::Clear()
{
    // Drops only the cache's own references; a template held elsewhere lives on.
    Cache().clear();
}

Engine::SceneObject* Instantiate(const Template& source, Engine::SceneObject* parent)
{
    Engine::SceneObject* root = Engine::SceneObject::Create(source.root.name, parent);
    if (!root)
        return nullptr;
    // Has to come before Build, or components would wake before their fields are set.
    root->SetActive(false);
    std::vector<PendingFields> pending;
    Build(*root, source.root, pending);
    const InstanceResolver resolver(root, source.path.empty() ? source.root.name : source.path);
    // Runs after the whole tree exists, so a setter can resolve a path to an object that comes
    // later than its own.
    for (const PendingFields& item : pending)
    {
        for (const auto& [field, setter] : item.source->fields)
            setter(*item.component, resolver);
    }
    // Taken before activation, because waking components may destroy the root; the result is then
    // read through the Ref, not the raw pointer.
    Engine::Ref<Engine::SceneObject> alive(root);
    root->SetActive(source.root.active);
    return alive.Get();
}

Engine::SceneObject* Instantiate(Engine::SceneObject* original, Engine::SceneObject* parent)
{
    if (!original)
        return nullptr;
    // The subtree as it is now, parents before children, so a copy placed inside the original
    // is not copied again.
    struct Entry
    {
        Engine::SceneObject* object;
        // Index into `nodes`, not a pointer; SIZE_MAX marks the root, which has no entry above it.
        size_t parent;
    };
    std::vector<Entry> nodes{{original, SIZE_MAX}};
    // The list grows while it is walked, so the loop goes by index: push_back may move the
    // entries. A root with children A and B, where A has child C, gives root, A, B, C with parents
    // SIZE_MAX, 0, 0, 1.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        Engine::SceneObject* object = nodes[i].object;
        for (size_t c = 0; c < object->ComponentCount(); ++c)
        {
            Engine::Component* component = object->ComponentAt(c);
            // Checked for the whole subtree before anything is created, so a refusal leaves no
            // partial copy in the scene.
            if (!ComponentRegistry::Of(*component))
            {
                Engine::Log::Error("Cannot clone '" + original->Name() + "': component type " +
                                   typeid(*component).name() + " of '" + object->Name() +
                                   "' is not registered");
                return nullptr;
            }
        }
        for (size_t c = 0; c < object->ChildCount(); ++c)
        {
            Engine::SceneObject* child = object->Child(c);
            if (!child->IsDestroyMarked())
                nodes.push_back({child, i});
        }
    }

    CloneMap map;
    // A slot stays null when its object could not be created. Parents come first in `nodes`, so a
    // child finds its parent's slot already decided and is skipped if that is null.
    std::vector<Engine::SceneObject*> copies(nodes.size(), nullptr);
    std::vector<std::pair<Engine::Component*, Engine::Component*>> components;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        Engine::SceneObject* source = nodes[i].object;
        Engine::SceneObject* copyParent = i == 0 ? parent : copies[nodes[i].parent];
        if (i > 0 && !copyParent)
            continue;
        Engine::SceneObject* copy = Engine::SceneObject::Create(source->Name(), copyParent);
        if (!copy)
        {
            if (i == 0)
                return nullptr;
            continue;
        }
        copy->SetActive(i == 0 ? false : source->ActiveSelf());
        copy->SetLayer(source->Layer());
        copy->SetTag(source->Tag());
        const Engine::Transform& from = source->GetTransform();
        Engine::Transform& to = copy->GetTransform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        copies[i] = copy;
        map.copies[source] = copy;
        for (size_t c = 0; c < source->ComponentCount(); ++c)
        {
            Engine::Component* component = source->ComponentAt(c);
            if (component->IsDestroyMarked())
                continue;
            Engine::Component* created = ComponentRegistry::Of(*component)->Create(*copy);
            if (!created)
                continue;
            if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(component))
                if (auto* copied = dynamic_cast<Engine::Behaviour*>(created))
                    copied->SetEnabled(behaviour->Enabled());
            map.copies[component] = created;
            components.emplace_back(component, created);
        }
    }
    // Needs the finished map: a component on the root may refer to one on a child, whose copy is
    // made later in the loop above.
    for (const auto& [from, to] : components)
    {
        for (const FieldInfo& field : ComponentRegistry::Of(*from)->Fields().Fields())
            field.copy(*from, *to, map);
    }
    Engine::Ref<Engine::SceneObject> alive(copies[0]);
    copies[0]->SetActive(original->ActiveSelf());
    return alive.Get();
}
}  // namespace Toolkit
