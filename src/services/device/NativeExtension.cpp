/*
 * Returns the registration hash that SecurityServices computes from login id and network.
 */
#include "services/device/NativeExtension.h"

#include "net/SecurityServices.h"

uint32_t NativeExtension::GetRegistrationData(std::string_view loginId, int32_t network)
{
    return Norveks::Framework::Security::SecurityServices::HashRegistration(loginId, network);
}
