#pragma once

#include <cstdint>
#include <memory>

namespace Engine
{
class Object;

// Shared between an engine object and every Ref to it; cleared when the object is destroyed.
struct RefToken
{
    Object* target;
};

// Base of the engine's objects (scene objects and their components): what a Ref points at and
// what Destroy takes. Engine objects are owned by the engine (roots by the World, the rest by
// their parent object); everyone else keeps a Ref.
class Object
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Marks the object (a scene object with its whole subtree, or one component) for destruction
    // at the end of the current frame, or of the next frame when called between frames. From the
    // mark on it gets no hooks but the OnDisable and OnDestroy of its destruction, and its
    // routines are stopped. Null and already marked or destroyed objects are ignored.
    static void Destroy(Object* object);
    // Destroys at once: OnDisable, then OnDestroy, then the object is gone and Refs read null.
    static void DestroyImmediate(Object* object);

    // Unique within the process, never reused.
    int64_t InstanceId() const { return _instanceId; }

protected:
    Object();

private:
    friend class World;
    template <class T>
    friend class Ref;

    std::shared_ptr<RefToken> _token;
    int64_t _instanceId;
};
}  // namespace Engine
