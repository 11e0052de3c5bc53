/*
 * Builds manifest records from version text, names them for the log and orders them by version,
 * the order in which later file lists override earlier ones when merged.
 */
#include "content/MainJson.h"

#include "platform/core/Format.h"
#include "platform/engine/Log.h"

const char* MainJsonTypeName(MainJsonType type)
{
    return type == MainJsonType::AdditionalMainJson ? "AdditionalMainJson" : "MainJson";
}

MainJson::MainJson(MainJsonType type, ::Version version) : Type(type), Version(version) {}

std::shared_ptr<MainJson> MainJson::FromVersionText(MainJsonType type, std::string_view versionText)
{
    const auto version = ::Version::Parse(versionText);
    // BuildMainJsonUrl writes a negative build as 0, so a text without a build would silently ask
    // for build 0.
    if (!version || version->Build < 0)
    {
        Engine::Log::Error("Content version '" + std::string(versionText.substr(0, 64)) +
                           "' skipped: not a version of three or four parts");
        return nullptr;
    }
    return std::make_shared<MainJson>(type, *version);
}

std::string MainJson::PhraseForLog() const
{
    return IsMainType() ? "[main]" : Format("[additional {0}]", Version.ToString());
}

int32_t MainJsonSorter::Compare(const MainJson& a, const MainJson& b)
{
    const auto order = a.Version <=> b.Version;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
