#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace SimpleIoC
{
class ClassInfo;

// The key of a container registration: the requested class and an optional name.
class TypeRegistration
{
public:
    explicit TypeRegistration(const ClassInfo& type, std::string name = "");

    const ClassInfo& Type() const { return *_type; }
    const std::string& Name() const { return _name; }
    // The requested class's full name, then "|" and the name when there is one.
    std::string Signature() const;
    int32_t HashCode() const { return _hashCode; }

    // Same class and ordinally equal names.
    friend bool operator==(const TypeRegistration& a, const TypeRegistration& b)
    {
        return a._type == b._type && a._name == b._name;
    }

private:
    const ClassInfo* _type;
    std::string _name;
    int32_t _hashCode;
};

struct TypeRegistrationHash
{
    size_t operator()(const TypeRegistration& registration) const
    {
        return static_cast<size_t>(static_cast<uint32_t>(registration.HashCode()));
    }
};
}  // namespace SimpleIoC
