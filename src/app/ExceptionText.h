#pragma once

#include <exception>
#include <string>

// The full text of a failure: the exception's type and its message ("std::runtime_error: boom"),
// or the type alone when it carries no message. An empty pointer gives an empty text.
std::string DescribeException(std::exception_ptr error);
