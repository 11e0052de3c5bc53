/*
 * Reads the packaged build description into one shared object and passes its version and texture
 * compression on to the start parameters. The first call of Instance does the reading, so changes
 * to the parameters made before it can be overwritten then.
 */
#include "app/InfoFile.h"

#include <memory>

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "net/JSON.h"
#include "platform/core/MathEx.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Resources.h"

namespace
{
// The holder is never freed, so it outlives static destruction. A state reset destroys only the
// object in it: earlier references become invalid, and the next Instance call reads again.
std::unique_ptr<InfoFile>& Slot()
{
    static auto* slot = new std::unique_ptr<InfoFile>;
    return *slot;
}

STATIC_STATE_RESET(InfoFile, [] { Slot().reset(); });

// Changes A to Z only, independent of the locale; other bytes, UTF-8 sequences included, pass
// through.
std::string AsciiLower(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
}  // namespace

InfoFile& InfoFile::Instance()
{
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<InfoFile>();
    return *slot;
}

InfoFile::InfoFile()
{
    Parse();
}

void InfoFile::Parse()
{
    ShowDownloadSizeWarning = true;
    const auto text = Engine::Resources::LoadText("info");
    if (!text || text->empty())
        return;
    SimpleJson::JSONNodePtr root;
    std::string error;
    if (!SimpleJson::JSON::TryParse(*text, root, error) || !root || !root->IsObject())
        return;

    Parameters* params = CoreBase::Params();
    std::string versionValue = params ? params->VersionValue : std::string();
    ClientVersionString = root->Get("clientVersion")->Value();
    // The literal CLIENT_VERSION is a placeholder that was not filled in; the version of the start
    // parameters then applies.
    if (!ClientVersionString.empty() && ClientVersionString != "CLIENT_VERSION")
    {
        versionValue = ClientVersionString;
        if (params)
            params->VersionValue = versionValue;
    }
    else
    {
        ClientVersionString = versionValue;
    }

    // The version text has been handed over by now, but without a parsed version the size and
    // compression below are not read.
    const auto version = Version::Parse(versionValue);
    if (!version)
        return;
    ClientVersion = version;
    if (params)
        params->Version = version;

    DownloadSize = root->Get("downloadSize")->PeekUInt();
    ShowDownloadSizeWarning = root->Get("showDownloadSizeWarning")->PeekBool();

    const std::string compression = root->Get("textureCompression")->Value();
    if (!compression.empty() && compression != "TEXTURE_COMPRESSION" && params)
        params->TextureCompression = AsciiLower(compression);
}

uint32_t InfoFile::DownloadSizeInMb() const
{
    // For example, 3000000 bytes are about 2.86 and give 3.
    return static_cast<uint32_t>(MathEx::Round(static_cast<double>(DownloadSize) / 1048576.0));
}
