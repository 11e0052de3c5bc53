#include "app/CoreBase.h"
#include "app/config/AnalyticConfig.h"
#include "app/config/Config.h"
#include "platform/engine/Log.h"

void CoreBase::TrySendLoadErrorToCrashReports(const std::string& message)
{
    const auto analytic = Configs::Config::Instance()->Analytic();
    if (analytic && analytic->SendLoadErrorsToCrashReports())
        SendLoadErrorToCrashReportsInternal(message);
}

void CoreBase::SendLoadErrorToCrashReportsInternal(const std::string& message)
{
    // The headless client has no crash-reporting service yet: the report goes to the log.
    Engine::Log::Warning("Load error report: " + message);
}
