#pragma once

#include <cstdint>

// When the terms of use are shown.
enum class TermsOfUseShowingType : int32_t
{
    OnStart = 0,
    AfterStart = 1,
    Simple = 2,
    AfterStartSimple = 3,
};
