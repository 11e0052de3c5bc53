#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The crash-reporting service, headless: reports are kept in memory instead of being sent. A
// report carries its errors, the user and the metadata sections set at the moment of Notify.
// C++ has no stack trace, so an error names its source location ("file:line function").
class CrashReporter
{
public:
    struct Error
    {
        std::string errorClass;
        std::string message;
        std::string location;
    };
    struct User
    {
        std::string id;
        std::string email;
        std::string name;
    };
    using Metadata = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;
    struct Report
    {
        std::vector<Error> errors;
        User user;
        Metadata metadata;
    };
    // Returns false to drop the report.
    using OnError = std::function<bool(Report&)>;

    static void SetUser(std::string id, std::string email, std::string name);
    static User CurrentUser();
    static void ClearMetadata(const std::string& section);
    // Adds (or replaces) one entry of a section: a key holding a map of texts.
    static void AddMetadata(const std::string& section, const std::string& key,
                            std::map<std::string, std::string> values);
    static Metadata CurrentMetadata();
    static void AddOnError(OnError callback);

    // Builds a report of these errors and runs the callbacks in order; the report is sent unless
    // one of them answers false. Returns whether it was sent.
    static bool Notify(std::vector<Error> errors);

    static const std::vector<Report>& Sent();
    static CallRecorder& Calls();
};
}  // namespace Device
