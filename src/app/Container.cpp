/*
 * Maps type registrations to class descriptions and creates objects from them. Resolve gives an
 * empty Instance both for an unregistered type and when no constructor takes the arguments. The
 * descriptions are not owned and must outlive the container.
 */
#include "app/Container.h"

#include <stdexcept>

#include "platform/core/StaticState.h"

namespace SimpleIoC
{
namespace
{
std::unique_ptr<Container>& DefaultSlot()
{
    static std::unique_ptr<Container> container;
    return container;
}

// The reset destroys the default container, so references from Default() must not be kept across
// it; the next call makes an empty one.
STATIC_STATE_RESET(SimpleIoCContainer, [] { DefaultSlot().reset(); });
}  // namespace

Container& Container::Default()
{
    std::unique_ptr<Container>& slot = DefaultSlot();
    if (!slot)
        slot = std::make_unique<Container>();
    return *slot;
}

void Container::Register(const TypeRegistration& registration, const ClassInfo& implementation)
{
    // emplace leaves an existing entry alone, so the first mapping still holds after the throw.
    if (!_registeredTypes.emplace(registration, &implementation).second)
        throw std::invalid_argument("Type already registered: " + registration.Signature());
}

Instance Container::Resolve(const TypeRegistration& registration, const Arguments& args) const
{
    const ClassInfo* type = ResolveType(registration);
    if (!type)
        return {};
    return CreateInstance(*type, args);
}

const ClassInfo* Container::ResolveType(const TypeRegistration& registration) const
{
    auto found = _registeredTypes.find(registration);
    return found == _registeredTypes.end() ? nullptr : found->second;
}

Instance Container::CreateInstance(const ClassInfo& type, const Arguments& args)
{
    for (const ConstructorInfo& constructor : type.Constructors())
    {
        // Only constructors with too few parameters are skipped. With two arguments, a
        // three-parameter one is still tried, as its last parameter may have a default.
        if (static_cast<size_t>(constructor.ParameterCount) < args.size())
            continue;
        if (std::shared_ptr<void> object = constructor.TryCreate(args))
            return Instance{std::move(object), &type};
    }
    return {};
}

namespace Detail
{
void ThrowNotRegistered(const char* cppType)
{
    throw std::invalid_argument(std::string("IoC: class not registered for resolution: ") + cppType);
}
}  // namespace Detail
}  // namespace SimpleIoC
