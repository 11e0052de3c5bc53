#include "dictionary/core/ShortTypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace DictionaryInfo::Detail
{
std::string ShortName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    // Cut the template arguments, then every enclosing scope.
    if (const size_t open = full.find('<'); open != std::string::npos)
        full.erase(open);
    if (const size_t scope = full.rfind("::"); scope != std::string::npos)
        full.erase(0, scope + 2);
    return full;
}
}  // namespace DictionaryInfo::Detail
