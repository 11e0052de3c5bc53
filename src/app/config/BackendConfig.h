/*
 * Supplies two support addresses and a request time-out from one section. An address missing from
 * the file reads as an empty string, while the time-out falls back to 4000.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "backend": support pages.
class BackendConfig : public BaseConfig
{
public:
    // The getter below looks up its key through this constant, so editing the text changes which
    // key is read.
    static constexpr const char* ConversationUnreadCounterUrlName = "conversationUnreadCounterUrl";
    static constexpr const char* RequestDeleteAccountUrlName = "requestDeleteAccountUrl";

    using BaseConfig::BaseConfig;

    // Address format of the support-conversation counter request.
    DATA_FIELD(std::string, ConversationUnreadCounterUrl, ConversationUnreadCounterUrlName)
    // Milliseconds.
    CONFIG_FIELD(int32_t, ConversationUnreadCounterWebRequestTimeout, "conversationUnreadCounterWebTimeout",
                 4000)
    DATA_FIELD(std::string, RequestDeleteAccountUrl, RequestDeleteAccountUrlName)
};
}  // namespace Configs
