#pragma once

#include <string>

// Random identifiers in the standard text form.
class Guid
{
public:
    // A random (version 4) identifier: 32 lower-case hexadecimal digits in groups 8-4-4-4-12
    // joined by hyphens.
    static std::string NewText();
};
