/*
 * Collects a user, metadata and callbacks, and combines them into a report when Notify is called.
 * The report holds copies, so later changes to the user or metadata do not reach reports already
 * sent. Operations that change state or notify are also recorded; the plain getters are not.
 */
#include "platform/device/CrashReporter.h"

#include <utility>

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
struct State
{
    CrashReporter::User user;
    CrashReporter::Metadata metadata;
    std::vector<CrashReporter::OnError> callbacks;
    std::vector<CrashReporter::Report> sent;
    CallRecorder calls;
};

State state;

STATIC_STATE_RESET(CrashReporter, [] { state = State{}; });
}  // namespace

void CrashReporter::SetUser(std::string id, std::string email, std::string name)
{
    // Copies the texts for the record first, because the next line moves them away.
    state.calls.Record("SetUser", {id, email, name});
    state.user = {std::move(id), std::move(email), std::move(name)};
}

CrashReporter::User CrashReporter::CurrentUser()
{
    return state.user;
}

void CrashReporter::ClearMetadata(const std::string& section)
{
    state.calls.Record("ClearMetadata", {section});
    state.metadata.erase(section);
}

void CrashReporter::AddMetadata(const std::string& section, const std::string& key,
                                std::map<std::string, std::string> values)
{
    state.calls.Record("AddMetadata", {section, key});
    // Creates the section when it is missing and replaces the key's whole map rather than merging
    // into it.
    state.metadata[section][key] = std::move(values);
}

CrashReporter::Metadata CrashReporter::CurrentMetadata()
{
    return state.metadata;
}

void CrashReporter::AddOnError(OnError callback)
{
    state.calls.Record("AddOnError");
    // An empty function is recorded but not stored, since calling it in Notify would throw
    // std::bad_function_call.
    if (callback)
        state.callbacks.push_back(std::move(callback));
}

bool CrashReporter::Notify(std::vector<Error> errors)
{
    state.calls.Record("Notify");
    Report report{std::move(errors), state.user, state.metadata};
    // A callback may register another; run the ones present now.
    const std::vector<OnError> callbacks = state.callbacks;
    for (const OnError& callback : callbacks)
    {
        // Callbacks share one mutable report, so a later one sees earlier edits, and the edited
        // report is what gets stored. The first false ends the run: the remaining callbacks are
        // skipped.
        if (!callback(report))
            return false;
    }
    state.sent.push_back(std::move(report));
    return true;
}

const std::vector<CrashReporter::Report>& CrashReporter::Sent()
{
    return state.sent;
}

CallRecorder& CrashReporter::Calls()
{
    return state.calls;
}
}  // namespace Device
