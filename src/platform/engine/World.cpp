#include "platform/engine/World.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineHost.h"
#include "platform/engine/SceneObject.h"

namespace Engine
{
namespace
{
struct WorldState
{
    std::vector<std::unique_ptr<SceneObject>> roots;
    // Every live component in creation order; destroyed ones leave a null until compaction,
    // which never runs while a pass over the list is under way.
    std::vector<Component*> components;
    size_t holes = 0;
    int iterating = 0;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<Component>> startBatch;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Object>> destroyBatch;
    // Destroyed objects whose memory waits for the outermost dispatch to end.
    std::vector<std::unique_ptr<Object>> graveyard;
    int dispatchDepth = 0;
    size_t objectCount = 0;
};

// Never destroyed: objects alive at exit are not torn down behind the back of other statics.
WorldState& State()
{
    static WorldState* state = new WorldState;
    return *state;
}

template <class F>
void Guard(F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Log::Exception(e.what());
    }
    catch (...)
    {
        Log::Exception("Unknown exception");
    }
}

struct IterationScope
{
    IterationScope() { ++State().iterating; }
    ~IterationScope() { --State().iterating; }
    IterationScope(const IterationScope&) = delete;
    IterationScope& operator=(const IterationScope&) = delete;
};

void FlushGraveyard()
{
    auto& state = State();
    ++state.dispatchDepth;
    while (!state.graveyard.empty())
    {
        auto dead = std::move(state.graveyard);
        state.graveyard.clear();
        dead.clear();
    }
    --state.dispatchDepth;
}

STATIC_STATE_RESET(EngineWorld, [] { World::DestroyAll(); });
}  // namespace

World::DispatchScope::DispatchScope()
{
    ++State().dispatchDepth;
}

World::DispatchScope::~DispatchScope()
{
    auto& state = State();
    if (--state.dispatchDepth == 0 && !state.graveyard.empty())
        FlushGraveyard();
}

const std::vector<Component*>& World::Components()
{
    return State().components;
}

bool World::Findable(const Component* component, bool includeInactive)
{
    return component && !component->_destroying && (includeInactive || component->_owner->_activeInHierarchy);
}

std::vector<SceneObject*> World::RootObjects()
{
    std::vector<SceneObject*> result;
    for (const auto& root : State().roots)
        result.push_back(root.get());
    return result;
}

size_t World::ObjectCount()
{
    return State().objectCount;
}

size_t World::ComponentCount()
{
    return State().components.size() - State().holes;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent)
{
    if (parent && parent->_destroying)
    {
        Log::Error("Cannot create '" + name + "' under '" + parent->_name + "', which is being destroyed");
        return nullptr;
    }
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    raw->_parent = parent;
    raw->_activeInHierarchy = parent ? parent->_activeInHierarchy : true;
    // Created under a marked parent: it goes with the parent.
    raw->_destroyMarked = parent && parent->_destroyMarked;
    Siblings(raw).push_back(std::move(object));
    ++State().objectCount;
    return raw;
}

bool World::Attach(SceneObject* object, std::unique_ptr<Component> component)
{
    auto& state = State();
    if (object->_destroying)
    {
        Log::Error("Cannot add a component to '" + object->_name + "', which is being destroyed");
        return false;
    }
    DispatchScope scope;
    Component* raw = component.get();
    raw->_owner = object;
    raw->_destroyMarked = object->_destroyMarked;
    object->_components.push_back(std::move(component));
    if (state.iterating == 0 && state.holes > 64 && state.holes > state.components.size() / 2)
        Compact();
    raw->_worldIndex = state.components.size();
    state.components.push_back(raw);
    if (object->_activeInHierarchy)
        Awaken(raw);
    return !raw->_destroying;
}

std::vector<std::unique_ptr<SceneObject>>& World::Siblings(const SceneObject* object)
{
    return object->_parent ? object->_parent->_children : State().roots;
}

std::unique_ptr<SceneObject> World::Detach(SceneObject* object)
{
    auto& siblings = Siblings(object);
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [object](const auto& s) { return s.get() == object; });
    std::unique_ptr<SceneObject> holder = std::move(*it);
    siblings.erase(it);
    return holder;
}

int World::SiblingIndex(const SceneObject* object)
{
    const auto& siblings = Siblings(object);
    for (size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i].get() == object)
            return static_cast<int>(i);
    }
    return -1;
}

void World::SetSiblingIndex(SceneObject* object, int index)
{
    auto& siblings = Siblings(object);
    const int current = SiblingIndex(object);
    const int last = static_cast<int>(siblings.size()) - 1;
    const int target = std::clamp(index, 0, last);
    if (target < current)
        std::rotate(siblings.begin() + target, siblings.begin() + current, siblings.begin() + current + 1);
    else if (target > current)
        std::rotate(siblings.begin() + current, siblings.begin() + current + 1,
                    siblings.begin() + target + 1);
}

void World::SetActive(SceneObject* object, bool active)
{
    if (object->_activeSelf == active || object->_destroying)
        return;
    object->_activeSelf = active;
    RefreshActive(object);
}

void World::SetParent(SceneObject* object, SceneObject* parent)
{
    if (parent == object->_parent)
        return;
    if (object->_destroying || (parent && parent->_destroying))
    {
        Log::Error("Cannot move '" + object->_name + "': it or its new parent is being destroyed");
        return;
    }
    if (parent && parent->IsChildOf(object))
    {
        Log::Error("Cannot move '" + object->_name + "' under '" + parent->_name + "', its own descendant");
        return;
    }
    auto holder = Detach(object);
    object->_parent = parent;
    Siblings(object).push_back(std::move(holder));
    if (object->_destroyMarked)
        State().destroyQueue.emplace_back(object);  // it no longer goes with a marked ancestor
    else if (parent && parent->_destroyMarked)
        MarkObject(object);
    RefreshActive(object);
}

void World::SetEnabled(Component* component, bool enabled)
{
    if (component->_enabled == enabled)
        return;
    component->_enabled = enabled;
    if (!component->_owner || component->_destroyMarked || component->_destroying)
        return;
    DispatchScope scope;
    if (enabled)
    {
        if (component->_owner->_activeInHierarchy && component->_awakeCalled && !component->_enabledNotified)
            Enable(component);
    }
    else if (component->_enabledNotified)
    {
        Disable(component);
    }
}

void World::Propagate(SceneObject* object, bool active, std::vector<Component*>& affected)
{
    object->_activeInHierarchy = active;
    for (const auto& component : object->_components)
        affected.push_back(component.get());
    for (const auto& child : object->_children)
    {
        if (child->_activeSelf)
            Propagate(child.get(), active, affected);
    }
}

void World::RefreshActive(SceneObject* object)
{
    const bool active = object->_activeSelf && (!object->_parent || object->_parent->_activeInHierarchy);
    if (active == object->_activeInHierarchy)
        return;
    DispatchScope scope;
    std::vector<Component*> affected;
    Propagate(object, active, affected);
    // Hooks may change the hierarchy again; each component is judged by its state when reached.
    for (Component* component : affected)
    {
        if (component->_destroying || component->_destroyMarked)
            continue;
        if (active)
        {
            if (component->_owner->_activeInHierarchy)
                Awaken(component);
        }
        else if (component->_enabledNotified && !component->_owner->_activeInHierarchy)
        {
            Disable(component);
        }
    }
}

void World::Awaken(Component* component)
{
    if (component->_destroyMarked || component->_destroying)
        return;
    if (!component->_awakeCalled)
    {
        component->_awakeCalled = true;
        Guard([component] { component->Awake(); });
        if (component->_destroyMarked || component->_destroying || !component->_owner->_activeInHierarchy)
            return;
    }
    if (component->_enabled && !component->_enabledNotified)
        Enable(component);
}

void World::Enable(Component* component)
{
    component->_enabledNotified = true;
    Guard([component] { component->OnEnable(); });
    if (component->_enabledNotified && !component->_startCalled && !component->_startQueued &&
        !component->_destroyMarked && !component->_destroying)
    {
        component->_startQueued = true;
        State().pendingStarts.emplace_back(component);
    }
}

void World::Disable(Component* component)
{
    component->_enabledNotified = false;
    Guard([component] { component->OnDisable(); });
    StopRoutines(component);
}

void World::StopRoutines(Component* component)
{
    if (component->_routineHost)
        component->_routineHost->StopAllRoutines();
}

void World::Destroy(Object* object)
{
    if (!object)
        return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        MarkObject(sceneObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        MarkComponent(component);
}

void World::DestroyImmediate(Object* object)
{
    if (!object)
        return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        DestroyObjectNow(sceneObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        DestroyComponentNow(component);
}

void World::MarkObject(SceneObject* object)
{
    if (object->_destroyMarked || object->_destroying)
        return;
    DispatchScope scope;
    std::vector<Component*> components;
    std::vector<SceneObject*> pending{object};
    while (!pending.empty())
    {
        SceneObject* next = pending.back();
        pending.pop_back();
        next->_destroyMarked = true;
        for (const auto& component : next->_components)
        {
            component->_destroyMarked = true;
            components.push_back(component.get());
        }
        for (const auto& child : next->_children)
            pending.push_back(child.get());
    }
    State().destroyQueue.emplace_back(object);
    for (Component* component : components)
        StopRoutines(component);
}

void World::MarkComponent(Component* component)
{
    if (component->_destroyMarked || component->_destroying)
        return;
    DispatchScope scope;
    component->_destroyMarked = true;
    State().destroyQueue.emplace_back(component);
    StopRoutines(component);
}

void World::CollectForDestroy(SceneObject* object, std::vector<SceneObject*>& objects,
                              std::vector<Component*>& components)
{
    object->_destroying = true;
    objects.push_back(object);
    for (const auto& component : object->_components)
    {
        component->_destroying = true;
        components.push_back(component.get());
    }
    for (const auto& child : object->_children)
    {
        // A child already on its way out (an outer destruction) is left to it.
        if (!child->_destroying)
            CollectForDestroy(child.get(), objects, components);
    }
}

void World::DestroyObjectNow(SceneObject* object)
{
    if (object->_destroying)
        return;
    auto& state = State();
    DispatchScope scope;
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    CollectForDestroy(object, objects, components);
    for (Component* component : components)
    {
        if (component->_enabledNotified)
            Disable(component);
        else
            StopRoutines(component);
    }
    for (Component* component : components)
    {
        if (component->_awakeCalled)
            Guard([component] { component->OnDestroy(); });
    }
    for (Component* component : components)
    {
        StopRoutines(component);
        Unregister(component);
        component->_token->target = nullptr;
    }
    for (SceneObject* dead : objects)
        dead->_token->target = nullptr;
    state.objectCount -= objects.size();
    state.graveyard.push_back(Detach(object));
}

void World::DestroyComponentNow(Component* component)
{
    if (component->_destroying)
        return;
    DispatchScope scope;
    component->_destroying = true;
    if (component->_enabledNotified)
        Disable(component);
    else
        StopRoutines(component);
    if (component->_awakeCalled)
        Guard([component] { component->OnDestroy(); });
    StopRoutines(component);
    Unregister(component);
    component->_token->target = nullptr;
    auto& list = component->_owner->_components;
    auto it =
        std::find_if(list.begin(), list.end(), [component](const auto& c) { return c.get() == component; });
    State().graveyard.push_back(std::move(*it));
    list.erase(it);
}

void World::Unregister(Component* component)
{
    auto& state = State();
    state.components[component->_worldIndex] = nullptr;
    ++state.holes;
}

void World::Compact()
{
    auto& state = State();
    if (state.iterating > 0 || state.holes == 0)
        return;
    size_t write = 0;
    for (Component* component : state.components)
    {
        if (!component)
            continue;
        component->_worldIndex = write;
        state.components[write++] = component;
    }
    state.components.resize(write);
    state.holes = 0;
}

void World::RunStarts()
{
    auto& state = State();
    state.startBatch.swap(state.pendingStarts);
    for (const auto& ref : state.startBatch)
    {
        Component* component = ref.Get();
        if (!component)
            continue;
        component->_startQueued = false;
        if (component->_startCalled || !component->_enabledNotified || component->_destroyMarked ||
            component->_destroying)
            continue;
        component->_startCalled = true;
        Guard([component] { component->Start(); });
    }
    state.startBatch.clear();
}

void World::RunUpdates()
{
    auto& state = State();
    IterationScope iteration;
    for (size_t i = 0; i < state.components.size(); ++i)
    {
        Component* component = state.components[i];
        if (component && component->_startCalled && component->_enabledNotified && !component->_destroyMarked)
            Guard([component] { component->Update(); });
    }
}

void World::RunLateUpdates()
{
    auto& state = State();
    IterationScope iteration;
    for (size_t i = 0; i < state.components.size(); ++i)
    {
        Component* component = state.components[i];
        if (component && component->_startCalled && component->_enabledNotified && !component->_destroyMarked)
            Guard([component] { component->LateUpdate(); });
    }
}

void World::RunDeferredDestroys()
{
    auto& state = State();
    // Destroys requested by the OnDestroy hooks run here too: nothing marked outlives the frame.
    while (!state.destroyQueue.empty())
    {
        state.destroyBatch.swap(state.destroyQueue);
        for (const auto& ref : state.destroyBatch)
        {
            if (Object* object = ref.Get())
                DestroyImmediate(object);
        }
        state.destroyBatch.clear();
    }
}

void World::EndFrame()
{
    Compact();
}

void World::Broadcast(bool activeOnly, void (*deliver)(Component*, bool), bool value)
{
    auto& state = State();
    DispatchScope scope;
    IterationScope iteration;
    const size_t count = state.components.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = state.components[i];
        if (!component || !component->_awakeCalled || component->_destroyMarked || component->_destroying)
            continue;
        if (activeOnly && !component->_owner->_activeInHierarchy)
            continue;
        Guard([&] { deliver(component, value); });
    }
}

void World::BroadcastPause(bool paused)
{
    Broadcast(
        true, [](Component* component, bool value) { component->OnApplicationPause(value); }, paused);
}

void World::BroadcastFocus(bool focused)
{
    Broadcast(
        true, [](Component* component, bool value) { component->OnApplicationFocus(value); }, focused);
}

void World::BroadcastQuit()
{
    Broadcast(
        false, [](Component* component, bool) { component->OnApplicationQuit(); }, false);
}

SceneObject* World::FirstActive(const std::function<bool(SceneObject*)>& match)
{
    std::vector<SceneObject*> pending;
    auto& roots = State().roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty())
    {
        SceneObject* object = pending.back();
        pending.pop_back();
        if (!object->_activeInHierarchy)
            continue;
        if (match(object))
            return object;
        for (auto it = object->_children.rbegin(); it != object->_children.rend(); ++it)
            pending.push_back(it->get());
    }
    return nullptr;
}

SceneObject* World::ResolveActive(SceneObject* object, std::string_view path)
{
    while (object && !path.empty())
    {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        SceneObject* next = nullptr;
        for (const auto& child : object->_children)
        {
            if (child->_activeInHierarchy && child->_name == name)
            {
                next = child.get();
                break;
            }
        }
        object = next;
    }
    return object;
}

SceneObject* World::Find(std::string_view nameOrPath)
{
    if (nameOrPath.empty())
        return nullptr;
    const bool anchored = nameOrPath.front() == '/';
    if (anchored)
        nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    if (first.empty() || (slash != std::string_view::npos && rest.empty()))
        return nullptr;
    SceneObject* found = nullptr;
    FirstActive(
        [&](SceneObject* object)
        {
            if (object->_name != first || (anchored && object->_parent))
                return false;
            found = ResolveActive(object, rest);
            return found != nullptr;
        });
    return found;
}

SceneObject* World::FindWithTag(std::string_view tag)
{
    return FirstActive([tag](SceneObject* object) { return object->_tag == tag; });
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag)
{
    std::vector<SceneObject*> result;
    FirstActive(
        [&](SceneObject* object)
        {
            if (object->_tag == tag)
                result.push_back(object);
            return false;
        });
    return result;
}

void World::DestroyAll()
{
    auto& state = State();
    ++state.dispatchDepth;
    state.pendingStarts.clear();
    state.startBatch.clear();
    state.destroyQueue.clear();
    state.destroyBatch.clear();
    while (!state.roots.empty())
    {
        std::unique_ptr<SceneObject> root = std::move(state.roots.back());
        state.roots.pop_back();
        std::vector<SceneObject*> pending{root.get()};
        while (!pending.empty())
        {
            SceneObject* object = pending.back();
            pending.pop_back();
            object->_destroying = true;
            object->_token->target = nullptr;
            for (const auto& component : object->_components)
            {
                component->_destroying = true;
                component->_enabledNotified = false;
                StopRoutines(component.get());
                component->_token->target = nullptr;
            }
            for (const auto& child : object->_children)
                pending.push_back(child.get());
        }
        state.graveyard.push_back(std::move(root));
    }
    state.components.clear();
    state.holes = 0;
    state.objectCount = 0;
    --state.dispatchDepth;
    if (state.dispatchDepth == 0)
        FlushGraveyard();
}
}  // namespace Engine
