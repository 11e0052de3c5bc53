#pragma once

namespace Server
{
// Sends no commands and receives no messages.
class AnalyticsPlugin
{
public:
    AnalyticsPlugin() = default;
};
}  // namespace Server
