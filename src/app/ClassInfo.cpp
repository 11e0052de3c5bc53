/*
 * Splits dotted class names and keeps the process-wide table of class descriptions. One deque owns
 * the entries, two maps (by C++ type and by dotted name) point into it, and one mutex guards all
 * three. Entries are never removed, so a pointer from a lookup stays good for as long as the table
 * does.
 */
#include "app/ClassInfo.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace SimpleIoC
{
ClassInfo::ClassInfo(std::string fullName, ClassKind kind, std::type_index type, PointerThrower thrower,
                     bool (*catches)(PointerThrower), std::vector<ConstructorInfo> constructors)
    : _fullName(std::move(fullName)),
      _kind(kind),
      _type(type),
      _thrower(thrower),
      _catches(catches),
      _constructors(std::move(constructors))
{
}

std::string_view ClassInfo::Namespace() const
{
    // The view points into _fullName, so it must not outlive this ClassInfo.
    // "Rerarodor.Social.SocialPanel" has its last dot at 16, giving "Rerarodor.Social".
    const size_t dot = _fullName.rfind('.');
    return dot == std::string::npos ? std::string_view() : std::string_view(_fullName).substr(0, dot);
}

std::string_view ClassInfo::Name() const
{
    const size_t dot = _fullName.rfind('.');
    return dot == std::string::npos ? std::string_view(_fullName)
                                    : std::string_view(_fullName).substr(dot + 1);
}

namespace
{
struct Registry
{
    std::mutex mutex;
    // A deque keeps every entry at its address while others are added.
    std::deque<ClassInfo> classes;
    std::unordered_map<std::type_index, const ClassInfo*> byType;
    std::unordered_map<std::string, const ClassInfo*> byName;
};

Registry& TheRegistry()
{
    // Built on first use, because registrations run from static initialisers of other source
    // files, whose order is not fixed.
    static Registry registry;
    return registry;
}
}  // namespace

bool ClassRegistry::Add(ClassInfo info)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (registry.byType.contains(info.Type()))
    {
        Engine::Log::Error("IoC: class " + info.FullName() +
                           " is registered twice; the first registration stays");
        return true;
    }
    // `info` is moved from here, so the map keys and pointers below come from the stored entry.
    const ClassInfo& stored = registry.classes.emplace_back(std::move(info));
    registry.byType.emplace(stored.Type(), &stored);
    // Overwrites, unlike the type map: two C++ types sharing a name both stay findable by type.
    registry.byName[stored.FullName()] = &stored;
    return true;
}

const ClassInfo* ClassRegistry::Find(std::type_index type)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byType.find(type);
    return found == registry.byType.end() ? nullptr : found->second;
}

const ClassInfo* ClassRegistry::FindByName(std::string_view fullName)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byName.find(std::string(fullName));
    return found == registry.byName.end() ? nullptr : found->second;
}

void ClassRegistry::ForEach(const std::function<void(const ClassInfo&)>& visit)
{
    Registry& registry = TheRegistry();
    // Pointers are copied under the lock and visited after it, so `visit` may call back into the
    // registry without deadlocking. Classes it adds are not visited in this pass.
    std::vector<const ClassInfo*> classes;
    {
        std::lock_guard lock(registry.mutex);
        classes.reserve(registry.classes.size());
        for (const ClassInfo& info : registry.classes)
            classes.push_back(&info);
    }
    for (const ClassInfo* info : classes)
        visit(*info);
}

namespace Detail
{
std::string DottedName(std::string_view cppName)
{
    std::string name;
    name.reserve(cppName.size());
    size_t i = 0;
    // A leading "::" would otherwise become a leading dot.
    while (i < cppName.size() && (cppName[i] == ' ' || cppName[i] == ':'))
        ++i;
    for (; i < cppName.size(); ++i)
    {
        const char c = cppName[i];
        if (c == ' ')
            continue;
        if (c == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':')
        {
            // The pair gives one dot: this step passes the first colon and the loop's own the
            // second. "::A::B" becomes "A.B".
            name.push_back('.');
            ++i;
            continue;
        }
        name.push_back(c);
    }
    return name;
}
}  // namespace Detail
}  // namespace SimpleIoC
