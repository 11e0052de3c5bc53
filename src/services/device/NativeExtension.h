#pragma once

#include <cstdint>
#include <string_view>

// The registration value the balancer login carries as "rh" (network 10).
class NativeExtension
{
public:
    static uint32_t GetRegistrationData(std::string_view loginId, int32_t network);
};
