/*
 * Rethrows the stored exception to make it the current one, reads its type name from the C++
 * runtime, then rethrows it again to learn whether it has a what() text.
 */
#include "app/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

std::string DescribeException(std::exception_ptr error)
{
    if (!error)
        return {};
    try
    {
        std::rethrow_exception(error);
    }
    catch (...)
    {
        std::string type = "unknown exception";
        if (const std::type_info* info = abi::__cxa_current_exception_type())
        {
            int status = 0;
            char* name = abi::__cxa_demangle(info->name(), nullptr, nullptr, &status);
            // Copied into the string before free releases the demangler's buffer; the raw type
            // name stands in when demangling fails.
            type = (status == 0 && name != nullptr) ? name : info->name();
            std::free(name);
        }
        try
        {
            throw;
        }
        catch (const std::exception& e)
        {
            return type + ": " + e.what();
        }
        catch (...)
        {
            return type;
        }
    }
}
