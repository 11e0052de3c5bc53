/*
 * Decides which class is built when a type is requested. The first request scans the registered
 * classes for replacements and adds the container's mapping; later requests look up the
 * replacement map by name. Building an instance by static type tries the replacement, the class
 * itself and the container, while the run-time variant leaves the container out. All of it works
 * on shared static state without locking.
 */
#include "app/IoCSetup.h"

#include <stdexcept>

#include "app/Container.h"
#include "app/TypeRegistration.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "ui/AllianceListBox.h"
#include "ui/IAllianceListBox.h"

bool IoCSetup::_inited = false;
// Maps a class name, without the leading namespace, to its replacement; the pointers do not own
// the class descriptions.
std::unordered_map<std::string, const SimpleIoC::ClassInfo*> IoCSetup::_rerarodorTypes;
// The class registrations describe code and stay; the map is rebuilt on the next resolve.
const bool IoCSetup::_resetRegistered = (StaticState::Register("IoCSetup",
                                                               []
                                                               {
                                                                   // Both must be reset together: with the flag still
                                                                   // true, the emptied map would not be filled again.
                                                                   _inited = false;
                                                                   _rerarodorTypes.clear();
                                                               }),
                                         true);

namespace
{
constexpr std::string_view ReplacementNamespace = "Rerarodor";
constexpr std::string_view ReplacementPrefix = "Rerarodor.";

[[noreturn]] void NoFittingConstructor(const SimpleIoC::ClassInfo& type)
{
    throw std::logic_error("Type " + type.FullName() + " doesn't have appropriate constructor");
}
}  // namespace

void IoCSetup::Setup()
{
    if (_inited)
        return;
    // Set before the work, so a nested call returns at once instead of starting a second scan.
    _inited = true;
    SimpleIoC::ClassRegistry::ForEach(
        [](const ClassInfo& type)
        {
            const std::string_view space = type.Namespace();
            // A class directly in the namespace is keyed by its bare name. One further down keeps
            // its path: Rerarodor.Bank_v2.BankOfferHelper is stored as Bank_v2.BankOfferHelper. If
            // two classes give the same key, the one visited last stays.
            if (space == ReplacementNamespace)
                _rerarodorTypes[std::string(type.Name())] = &type;
            else if (space.starts_with(ReplacementPrefix))
                _rerarodorTypes[type.FullName().substr(ReplacementPrefix.size())] = &type;
        });
    SetupDynamicControls();
}

void IoCSetup::SetupDynamicControls()
{
    SimpleIoC::Container::Default().Register<IAllianceListBox, AllianceListBox>();
}

std::string IoCSetup::KeyOf(std::string_view typeName, bool isInterface)
{
    if (!isInterface)
        return std::string(typeName);
    const size_t dot = typeName.rfind('.');
    const size_t first = dot == std::string_view::npos ? 0 : dot + 1;
    // Nothing follows the last dot, or the name is empty; there is no character to drop, so the
    // name stays as it is.
    if (first >= typeName.size())
        return std::string(typeName);
    std::string key(typeName.substr(0, first));
    key.append(typeName.substr(first + 1));
    return key;
}

SimpleIoC::Instance IoCSetup::ResolveInstance(const ClassInfo* requested, std::string_view typeName,
                                              const Arguments& args, BaseTest derivesFromBase)
{
    Setup();
    const bool isInterface = requested && requested->IsInterface();
    auto replacement = _rerarodorTypes.find(KeyOf(typeName, isInterface));
    const bool hasReplacement = replacement != _rerarodorTypes.end();
    // A replacement counts only if it can be returned as the requested base. This comes before the
    // null check on `requested`, so a replacement is found by name even for a class that is not
    // registered.
    if (hasReplacement && derivesFromBase(*replacement->second))
    {
        SimpleIoC::Instance instance = SimpleIoC::Container::CreateInstance(*replacement->second, args);
        if (!instance)
            NoFittingConstructor(*replacement->second);
        return instance;
    }
    if (!requested)
    {
        // Without a registration nothing is known of the class: it can be neither built nor
        // looked up in the container.
        NotRegistered(std::string(typeName).c_str());
        return {};
    }
    // Skipped when a replacement exists but failed the base test: the container is then asked
    // first, and the class itself is built only at the end. A failed construction here is no
    // error, unlike that of a replacement.
    if (!hasReplacement && !requested->IsAbstract())
    {
        if (SimpleIoC::Instance instance = SimpleIoC::Container::CreateInstance(*requested, args))
            return instance;
    }
    if (SimpleIoC::Instance instance =
            SimpleIoC::Container::Default().Resolve(SimpleIoC::TypeRegistration(*requested), args))
        return instance;
    if (isInterface)
        return {};
    return SimpleIoC::Container::CreateInstance(*requested, args);
}

// Interfaces are also looked up by their key without the first character, so an interface can
// yield a replacement here; without a fitting one, abstract types give an empty instance.
SimpleIoC::Instance IoCSetup::ResolveInstanceByType(const ClassInfo* requested, const Arguments& args)
{
    Setup();
    if (!requested)
        return {};
    auto replacement = _rerarodorTypes.find(KeyOf(requested->FullName(), requested->IsInterface()));
    if (replacement != _rerarodorTypes.end() && requested->IsAssignableFrom(*replacement->second))
    {
        SimpleIoC::Instance instance = SimpleIoC::Container::CreateInstance(*replacement->second, args);
        if (!instance)
            NoFittingConstructor(*replacement->second);
        return instance;
    }
    if (requested->IsAbstract())
        return {};
    return SimpleIoC::Container::CreateInstance(*requested, args);
}

const SimpleIoC::ClassInfo* IoCSetup::ResolveTypeOf(const ClassInfo& requested)
{
    Setup();
    if (!requested.IsInterface())
    {
        auto replacement = _rerarodorTypes.find(requested.FullName());
        if (replacement != _rerarodorTypes.end() && requested.IsAssignableFrom(*replacement->second))
            return replacement->second;
    }
    const ClassInfo* registered =
        SimpleIoC::Container::Default().ResolveType(SimpleIoC::TypeRegistration(requested));
    // A class without a mapping stands for itself, even an abstract one; an interface without a
    // mapping gives null.
    if (!registered && !requested.IsInterface())
        return &requested;
    return registered;
}

void IoCSetup::NotRegistered(const char* cppType)
{
    Engine::Log::Error(std::string("IoC: class not registered for resolution: ") + cppType);
}
