#include "services/device/BugsnagHelper.h"

#include <unordered_set>

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "app/UtilsHelper.h"
#include "platform/core/StaticState.h"
#include "platform/core/Utf16.h"

using Device::CrashReporter;

namespace
{
std::unordered_set<uint32_t>& ExceptionHashes()
{
    static auto* hashes = new std::unordered_set<uint32_t>;
    return *hashes;
}

STATIC_STATE_RESET(BugsnagHelper, [] { ExceptionHashes().clear(); });

uint32_t Hash(std::string_view text)
{
    return static_cast<uint32_t>(Utils::Helper::GetDeterministicHashCode(text));
}
}  // namespace

void BugsnagHelper::InitialSetup()
{
    CrashReporter::AddOnError(&BugsnagHelper::BeforeNotifyHandler);
}

void BugsnagHelper::SetupUserParameters(int32_t userId)
{
    CrashReporter::SetUser(std::to_string(userId), "email", "name");
    CrashReporter::ClearMetadata("user");
    Parameters* params = CoreBase::Params();
    CrashReporter::AddMetadata("user", "loginid",
                               {{"lid", MaskLoginId(params ? params->LoginId : std::string())}});
}

std::string BugsnagHelper::MaskLoginId(std::string_view loginId)
{
    const std::u16string units = Utf16::FromUtf8(loginId);
    if (units.size() <= 4)
        return "****";
    size_t start = units.size() - 4;
    if (Utf16::IsLowSurrogate(units[start]))
        ++start;  // never half a character
    return "****" + Utf16::ToUtf8(std::u16string_view(units).substr(start));
}

uint32_t BugsnagHelper::ErrorKey(const CrashReporter::Error& error)
{
    // Unsigned, so the sums wrap as the hash's do.
    return 37u * (37u * Hash(error.errorClass) + Hash(error.message)) + Hash(error.location);
}

bool BugsnagHelper::BeforeNotifyHandler(CrashReporter::Report& report)
{
    bool isNew = false;
    for (const auto& error : report.errors)
        isNew = ExceptionHashes().insert(ErrorKey(error)).second || isNew;
    return isNew;
}

void BugsnagHelper::ClearSentExceptionsCache()
{
    ExceptionHashes().clear();
}
