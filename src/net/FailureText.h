#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Server
{
// What a caught failure says, for the failure guards' log lines.
inline std::string FailureText(std::exception_ptr failure)
{
    try
    {
        std::rethrow_exception(std::move(failure));
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown failure";
    }
}
}  // namespace Server
