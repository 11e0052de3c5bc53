#pragma once

#include <functional>

#include "platform/core/UpdateTypes.h"

// The delegate types of the events used throughout the client.
using EmptyHandler = std::function<void()>;

template <typename T>
using ParameterHandler = std::function<void(T)>;

template <typename T, typename U>
using Parameter2Handler = std::function<void(T, U)>;

template <typename T, typename U, typename V>
using Parameter3Handler = std::function<void(T, U, V)>;

// A change event: what kind of change, and the changed data.
template <typename T>
using UpdateHandler = std::function<void(UpdateTypes, T)>;
