#include "platform/engine/Object.h"

#include "platform/engine/World.h"

namespace Engine
{
namespace
{
int64_t nextInstanceId = 1;
}

Object::Object() : _token(std::make_shared<RefToken>(RefToken{this})), _instanceId(nextInstanceId++) {}

Object::~Object()
{
    _token->target = nullptr;
}

void Object::Destroy(Object* object)
{
    World::Destroy(object);
}

void Object::DestroyImmediate(Object* object)
{
    World::DestroyImmediate(object);
}
}  // namespace Engine
