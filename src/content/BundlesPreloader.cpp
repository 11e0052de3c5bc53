/*
 * Takes a content version to a parsed manifest and then to its list of files. Each record is
 * filled in steps: LoadMainJsonCoroutine sets Json, ParseMainJson reads the fields out of it, and
 * FileDefinitionLoadCoroutine uses the resulting RootPath and FilesAssetUrl to fill Files, so
 * callers must keep that order. MergeFilesDefinitions then joins the lists of the records.
 * Failures are mostly left as text in the record's Error; State is only read here, so whoever
 * drives the steps must set it.
 */
#include "content/BundlesPreloader.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "app/CoreBase.h"
#include "app/DateTime.h"
#include "app/Parameters.h"
#include "app/ThreadObject.h"
#include "content/Bundle.h"
#include "content/BundleCache.h"
#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/SerializationContext.h"
#include "features/bank/BankManager.h"
#include "features/social/RateUsContent.h"
#include "net/JSON.h"
#include "platform/core/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/io/HttpClient.h"
#include "platform/io/HttpTransfer.h"
#include "platform/io/ZipBundle.h"
#include "rules/DataHelperUrls.h"
#include "rules/HelperJson.h"

namespace
{
using SimpleJson::JSONNode;
using SimpleJson::JSONNodePtr;

// Reads that never change the document and never fail: a missing key, or a node that is no
// object, reads as empty text, 0 or false.
JSONNodePtr Member(const JSONNodePtr& node, const char* key)
{
    // The null result is itself valid input for the next lookup, so nested reads such as "rate",
    // then "stars", then "1" need no checks in between.
    if (JSONNode::IsNull(node) || !node->IsObject())
        return nullptr;
    return node->Get(key);
}

// Tells a missing key from one holding 0, false or empty text. The parsers below rely on that
// difference to leave a setting alone when the manifest does not mention it.
bool Has(const JSONNodePtr& node, const char* key)
{
    return !JSONNode::IsNull(node) && node->IsObject() && node->ContainsKey(key);
}

std::string TextOf(const JSONNodePtr& node, const char* key)
{
    return JSONNode::ToText(Member(node, key)).value_or("");
}

int32_t IntOf(const JSONNodePtr& node, const char* key)
{
    const auto member = Member(node, key);
    return JSONNode::IsNull(member) ? 0 : member->PeekInt();
}

bool BoolOf(const JSONNodePtr& node, const char* key)
{
    const auto member = Member(node, key);
    return !JSONNode::IsNull(member) && member->PeekBool();
}

bool IsEnabled(const JSONNodePtr& node)
{
    return Has(node, "enabled") && BoolOf(node, "enabled");
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string WithTimeSuffix(const std::string& url)
{
    // The tick count changes the address from one request to the next, so an HTTP cache does not
    // answer with an older manifest. The URL passed in must not have a query yet.
    return url + "?hash=" + std::to_string(DateTime::UtcNow().Ticks());
}
}  // namespace

std::string BundlesPreloader::GetMainJsonPlatformSymbol()
{
    const std::string platform = Engine::Application::PlatformName();
    if (platform == "WebGLPlayer")
        return "webgl";
    if (platform == "IPhonePlayer")
        return "ios_etc2";
    const auto* parameters = CoreBase::Params();
    const std::string compression = parameters ? parameters->TextureCompression : std::string();
    // Only the prefix test ignores case; the text is returned as it was given. "etc2" becomes
    // "and_etc2", while "IOS_x" stays "IOS_x". Without parameters the result is just "and_".
    const std::string lower = Lower(compression);
    if (lower.starts_with("and_") || lower.starts_with("amz_") || lower.starts_with("ios_"))
        return compression;
    return "and_" + compression;
}

std::string BundlesPreloader::BuildMainJsonUrl(const MainJson& mainJson)
{
    const auto* parameters = CoreBase::Params();
    std::optional<::Version> version;
    // The main manifest takes its version from the shared parameters and ignores the one in its
    // own record; an additional manifest uses its own.
    if (mainJson.IsMainType())
        version = parameters ? parameters->Version : std::nullopt;
    else
        version = mainJson.Version;
    if (!version)
        return {};
    std::string url;
    url.reserve(512);
    url += parameters ? parameters->MainJsonRoot : std::string();
    url += "versions/";
    // A negative build is written as 0, so major 1, minor 4, build -1 gives "versions/1.4.0/". The
    // fourth part of a version never reaches the address.
    url += Format("{0}.{1}.{2}", version->Major, version->Minor, std::max(version->Build, 0));
    url += "/";
    url += GetMainJsonPlatformSymbol();
    url += "/main.json";
    return url;
}

Engine::Routine BundlesPreloader::LoadMainJsonCoroutine(std::shared_ptr<MainJson> mainJson)
{
    // Drops the document of an earlier load, so a failed repeat cannot leave old data behind that
    // looks like a fresh result.
    mainJson->Json = nullptr;
    mainJson->Url = BuildMainJsonUrl(*mainJson);
    auto transfer = IO::HttpClient::Get(WithTimeSuffix(mainJson->Url));
    Engine::AsyncWait sent(transfer->Operation());
    co_await sent;
    if (!transfer->Succeeded())
    {
        mainJson->Error = "'" + transfer->Error() + "'.\nMain JSON: '" + mainJson->Url + "'";
        co_return;
    }
    // Parsing a large document here would hold up the main thread, so a job does it and the
    // routine only polls for its end.
    auto job = std::make_shared<ThreadObject>(ThreadObject::Function(
        [body = transfer->Body()]() -> std::any { return SimpleJson::JSON::Parse(body); }));
    transfer = nullptr;
    Engine::Until parsed([&job] { return job->IsDone(); });
    co_await parsed;
    // The pointer form of any_cast gives null instead of throwing when the result holds another
    // type. That case and a null node both leave Json unset, which the next check turns into an
    // error.
    if (const auto* node = std::any_cast<JSONNodePtr>(&job->Result()); node && !JSONNode::IsNull(*node))
        mainJson->Json = *node;
    if (!mainJson->Json)
        mainJson->Error = "Failed to parse: '" + mainJson->Url + "'";
}

// Works in order of dependence: without a root and a file-list path the rest is not read, so a
// broken manifest changes no shared settings. Additional manifests stop after the common part for
// the same reason: only the main one may change settings or raise the maintenance and update
// flags. A null or empty document returns with both paths cleared and no Error set.
void BundlesPreloader::ParseMainJson(MainJson& mainJson, Parameters* parameters)
{
    mainJson.RootPath.clear();
    mainJson.FilesAssetUrl.clear();
    if (JSONNode::IsNull(mainJson.Json) || mainJson.Json->Count() == 0)
        return;
    if (!ParseCommonJsonParams(mainJson))
        return;
    if (!mainJson.IsMainType())
        return;
    ParseBaseMainJsonParams(mainJson, parameters);
    ParseMainJsonMaintenanceParameters(mainJson);
    ParseMainJsonUpdateParameters(mainJson);
}

bool BundlesPreloader::ParseCommonJsonParams(MainJson& mainJson)
{
    const auto& json = mainJson.Json;
    mainJson.RootPath = TextOf(json, "cdn");
    // The root is joined directly with relative URLs, so separators are made uniform first: "a\b/"
    // becomes "a/b/". A missing final slash is not added.
    std::replace(mainJson.RootPath.begin(), mainJson.RootPath.end(), '\\', '/');
    if (mainJson.RootPath.empty())
    {
        mainJson.Error = "Empty " + mainJson.PhraseForLog() + " root CDN path";
        return false;
    }
    mainJson.FilesAssetUrl = TextOf(json, "files");
    if (mainJson.FilesAssetUrl.empty())
    {
        mainJson.Error = "Empty " + mainJson.PhraseForLog() + " asset file path";
        return false;
    }
    if (Has(json, "additionalVersions"))
    {
        // The ordered set keeps first-seen order and drops repeats: "1.5.0", "1.4.0", "1.5.0"
        // leaves two entries, with "1.5.0" first.
        for (auto& version : Helper::ParseArray(Member(json, "additionalVersions")))
            mainJson.AdditionalVersions.insert(std::move(version));
    }
    return true;
}

// A key that is absent leaves its setting as it was, while a key that is present overwrites it,
// even with empty text or 0, unless noted below. The settings reached without `parameters` are
// handled first, so they are still applied when it is null.
void BundlesPreloader::ParseBaseMainJsonParams(MainJson& mainJson, Parameters* parameters)
{
    const auto& json = mainJson.Json;
    if (Has(json, "fbGroup"))
        DataHelper::FBGroupnUrl = TextOf(json, "fbGroup");
    if (Has(json, "helpRu"))
        DataHelper::HelpUrlRu = TextOf(json, "helpRu");
    if (Has(json, "helpEn"))
        DataHelper::HelpUrlEn = TextOf(json, "helpEn");
    if (Has(json, "supportEn"))
        DataHelper::QuestionUrlEn = TextOf(json, "supportEn");
    if (Has(json, "supportRu"))
        DataHelper::QuestionUrlRu = TextOf(json, "supportRu");
    if (Has(json, "bankUpdateTime"))
        BankManager::TimeToRefreshAvailable = IntOf(json, "bankUpdateTime");
    if (Has(json, "supportTiketSystem"))
    {
        const auto system = Member(json, "supportTiketSystem");
        // A block that is present but not enabled is skipped whole: the flag and both addresses
        // keep their earlier values.
        if (IsEnabled(system))
        {
            DataHelper::SupportTiketSystemEnabled = true;
            if (Has(system, "stsUrl"))
                DataHelper::SupportTiketSystemUrl = TextOf(system, "stsUrl");
            if (Has(system, "stsConversationUrl"))
                DataHelper::SupportConversationSystemUrl = TextOf(system, "stsConversationUrl");
        }
    }
    if (Has(json, "newHelpURL"))
        DataHelper::SetNewHelpURL(Member(json, "newHelpURL"));
    if (Has(json, "newQuestionURL"))
        DataHelper::SetNewnewQuestionURL(Member(json, "newQuestionURL"));
    if (Has(json, "rate"))
    {
        const auto rate = Member(json, "rate");
        if (parameters)
            parameters->RateUsEnabled = BoolOf(rate, "enabled");
        // Unlike the top-level keys, this block replaces all five addresses at once. If it names
        // only "5", the other four become empty; a missing "enabled" likewise reads as false.
        const auto stars = Member(rate, "stars");
        RateUsContent::OneStarUrl = TextOf(stars, "1");
        RateUsContent::TwoStarUrl = TextOf(stars, "2");
        RateUsContent::ThreeStarUrl = TextOf(stars, "3");
        RateUsContent::FourStarUrl = TextOf(stars, "4");
        RateUsContent::FiveStarUrl = TextOf(stars, "5");
    }
    if (!parameters)
        return;
    if (Has(json, "faq"))
    {
        std::string faq = TextOf(json, "faq");
        // Empty text does not erase the address already in place.
        if (!faq.empty())
            parameters->FaqUrl = std::move(faq);
    }
    if (Has(json, "termsOfUseVersion"))
        parameters->TermsOfUseVersion = IntOf(json, "termsOfUseVersion");
    if (Has(json, "termsOfUseUrl"))
        parameters->TermsOfUseUrl = TextOf(json, "termsOfUseUrl");
    if (Has(json, "touShowingType"))
        parameters->TermsOfUseShowingType =
            static_cast<::TermsOfUseShowingType>(IntOf(json, "touShowingType"));
    if (Has(json, "citySkin"))
    {
        std::string skin = TextOf(json, "citySkin");
        // Here empty text selects the default skin and does not keep the current one.
        parameters->CitySkin = skin.empty() ? Parameters::DEFAULT_CITY_SKIN : std::move(skin);
    }
    if (Has(json, "server"))
    {
        const auto server = Member(json, "server");
        // The address is replaced even when the port is refused. A block without "port" reads it
        // as 0, so the new address is used with the old port and an error is logged.
        parameters->Ip = TextOf(server, "ip");
        const int32_t port = IntOf(server, "port");
        // A port no socket can use would only break the connection; the one in place stays.
        if (port >= 1 && port <= 65535)
            parameters->Port = port;
        else
            Engine::Log::Error(
                Format("Manifest server port {0} is not a port; {1} is kept", port, parameters->Port));
    }
}

void BundlesPreloader::ParseMainJsonMaintenanceParameters(MainJson& mainJson)
{
    if (!Has(mainJson.Json, "maintenance"))
        return;
    // Only raises the flag; a manifest without maintenance does not clear one set earlier on the
    // same record.
    if (IsEnabled(Member(mainJson.Json, "maintenance")))
        mainJson.IsMaintenance = true;
}

void BundlesPreloader::ParseMainJsonUpdateParameters(MainJson& mainJson)
{
    if (!Has(mainJson.Json, "update"))
        return;
    const auto update = Member(mainJson.Json, "update");
    // All three keys must be there, and "enabled" must be true. "required" may be false, but
    // leaving it out makes the whole block ignored.
    if (!IsEnabled(update) || !Has(update, "url") || !Has(update, "required"))
        return;
    mainJson.IsUpdate = true;
    mainJson.UpdateUrl = TextOf(update, "url");
    mainJson.UpdateRequired = BoolOf(update, "required");
}

std::shared_ptr<FileDefinitionMap> BundlesPreloader::ParseFileList(std::span<const uint8_t> bytes)
{
    try
    {
        Serialization::Binary::BinaryReader reader(bytes);
        const int32_t count = reader.ReadCount<int16_t>();
        // Also refuses a negative count, and a count the bytes cannot hold, before reserving.
        reader.CheckCount(count);
        auto files = std::make_shared<FileDefinitionMap>();
        files->reserve(static_cast<size_t>(count));
        Serialization::SerializationContext context;
        for (int32_t i = 0; i < count; ++i)
        {
            auto entry = std::make_shared<FileDefinition>();
            // The entry is read whole before its size is judged, so the reader already stands at
            // the next entry when this one is left out.
            entry->Deserialize(reader, &context);
            if (entry->Size < 0)
            {
                // A negative size would wrap the unsigned total of the downloads.
                Engine::Log::Error(Format("File list entry '{0}' left out: its size is {1}",
                                          entry->File.substr(0, 200), entry->Size));
                continue;
            }
            std::string key = entry->File;
            files->insert_or_assign(std::move(key), std::move(entry));
        }
        context.Dispose();
        return files;
    }
    catch (const std::exception& failure)
    {
        // One unreadable entry discards the whole list, including entries already read, and the
        // exception does not escape into the worker job. The waiting routine sees the null and
        // reports it through Error.
        Engine::Log::Error(std::string("File list not read: ") + failure.what());
        return nullptr;
    }
}

Engine::Routine BundlesPreloader::FileDefinitionLoadCoroutine(std::shared_ptr<MainJson> mainJson)
{
    MainJsonFilesBundleUrl bundleUrl(mainJson);
    auto* cache = BundleCaching::BundleCache::Instance();
    auto bundle = cache ? cache->Get(&bundleUrl) : nullptr;
    if (!bundle)
    {
        mainJson->Error = Format("Failed to load resources '{0}'. Main JSON: '{1}'. Type: {2}",
                                 "the bundle cache is not ready", mainJson->FilesAssetUrl,
                                 MainJsonTypeName(mainJson->Type));
        co_return;
    }
    bundle->Load(false, {});
    Engine::Until created([&bundle] { return bundle->IsCreated(); });
    co_await created;
    if (bundle->IsError())
    {
        mainJson->Error = Format("Failed to load resources '{0}'. Main JSON: '{1}'. Type: {2}", bundle->Error,
                                 mainJson->FilesAssetUrl, MainJsonTypeName(mainJson->Type));
        // A lack of space is reported twice: as Error on the record and through this event, with
        // 100 megabytes as the amount.
        if (bundle->IsFreeSpaceError())
            FreeSpaceErrorRequested.Invoke(100);
        co_return;
    }
    if (!bundle->EngineBundle)
    {
        mainJson->Error = "Failed to load resources '" + mainJson->FilesAssetUrl + "'. Empty MD5 " +
                          mainJson->PhraseForLog() + " file bundle'";
        co_return;
    }
    std::optional<std::vector<uint8_t>> text;
    const auto& assets = bundle->EngineBundle->Assets();
    // Only the first asset counts. If it is not text, a text asset further on is not looked for,
    // and the load ends in the error below.
    if (!assets.empty() && assets.front().Kind == IO::ZipAssetKind::Text)
        text = bundle->EngineBundle->LoadBytes(assets.front().Name);
    if (!text)
    {
        bundle->Unload(true);
        mainJson->Error = "Failed to load resources '" + mainJson->FilesAssetUrl + "'. MD5 " +
                          mainJson->PhraseForLog() + " file bundle is not text asset";
        co_return;
    }
    // The bytes are moved into the job, which keeps the span given to ParseFileList valid for as
    // long as the worker runs.
    auto job = std::make_shared<ThreadObject>(
        ThreadObject::Function([bytes = std::move(*text)]() -> std::any { return ParseFileList(bytes); }));
    Engine::Until parsed([&job] { return job->IsDone(); });
    co_await parsed;
    bundle->Unload(true);
    const auto* files = std::any_cast<std::shared_ptr<FileDefinitionMap>>(&job->Result());
    mainJson->Files = files ? *files : nullptr;
    // A failed parse and a list with no entries end the same way: Files null and Error set. A
    // non-null Files therefore has at least one entry after this routine.
    if (mainJson->Files && !mainJson->Files->empty())
        co_return;
    mainJson->Files = nullptr;
    mainJson->Error = "Failed to load resources " + mainJson->PhraseForLog() + " '" +
                      mainJson->FilesAssetUrl + "'. Failed to parse MD5 file or MD5 file is empty";
}

void BundlesPreloader::MergeFilesDefinitions()
{
    _mergedMainJson = std::make_shared<MainJson>(MainJsonType::MainJson, ::Version{0, 0, 0, -1});
    auto merged = std::make_shared<FileDefinitionMap>();
    if (_mainJsons && !_mainJsons->empty() && _mainJsons->front() && _mainJsons->front()->Files)
        merged->reserve(_mainJsons->front()->Files->size() + 100);
    if (_mainJsons)
    {
        for (const auto& mainJson : *_mainJsons)
        {
            if (!mainJson || !mainJson->Files)
                continue;
            for (const auto& [path, entry] : *mainJson->Files)
                merged->insert_or_assign(path, entry);
        }
    }
    _mergedMainJson->Files = std::move(merged);
}

// The first manifest in list order whose files are not loaded decides the answer. FilesLoaded,
// Error, Loading gives Error; FilesLoaded, Loading, Error gives Loading. None and Loaded also
// count as Loading, since the file list is still to come. An empty list gives FilesLoaded, and no
// list at all gives None.
MainJson::StateType BundlesPreloader::GetCommonMainJsonAndFileDefinitionState() const
{
    if (!_mainJsons)
        return MainJson::StateType::None;
    for (const auto& mainJson : *_mainJsons)
    {
        if (!mainJson || mainJson->State == MainJson::StateType::FilesLoaded)
            continue;
        if (mainJson->State == MainJson::StateType::Maintenance ||
            mainJson->State == MainJson::StateType::Error)
            return mainJson->State;
        return MainJson::StateType::Loading;
    }
    return MainJson::StateType::FilesLoaded;
}
