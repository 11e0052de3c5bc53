#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CoreParameters.h"
#include "app/LogLevel.h"
#include "app/TermsOfUseShowingType.h"
#include "app/Version.h"

// The client's start parameters, a component of the root object read through CoreBase::Params.
// Start-up overwrites some of them from the command line, the packaged info file, the local
// profile and the downloaded manifest. The addresses default to hosts of the example domain, so
// nothing is reached unless the command line or the manifest names a real one.
class Parameters : public CoreParameters
{
public:
    static constexpr const char* DEFAULT_CITY_SKIN = "default";
    static constexpr const char* KnownLanguagesString = "ru,en,sp,de,fr,it,jp,kr,tr,pt";
    static constexpr const char* BundleIdentifier = "com.quorvel.norveks";
    static constexpr int32_t CompactDialogWidth = 570;
    static constexpr int32_t MiniChatWidth = 660;

    // The ten known language codes, in order; the alliance-language dialog has its own copy.
    static const std::vector<std::string>& KnownLanguages();
    static const std::vector<std::string>& AllianceKnownLanguages();
    static bool IsKnownLanguage(const std::string& code);

    std::string BaseLoginId;
    std::string LoginId;
    int32_t MAX_MAP_X_COORD = 512;
    int32_t MAX_MAP_Y_COORD = 1024;
    std::string FacebookToken;
    std::string FacebookUID;
    std::string VersionValue;
    std::optional<::Version> Version;
    ::LogLevel LogLevel = ::LogLevel::Debug;
    std::string Ip = "10.0.0.2";
    int32_t Port = 9999;
    std::string FaqUrl = "https://help.norveks.example/norveks/{0}/main.html";
    std::string DictionaryBundleUrl;
    std::string BinaryDictionaryBundleUrl;
    std::string RorerodDictionaryBundleUrl;
    std::string RorerodBinaryDictionaryBundleUrl;
    bool LoadJsonDictionary = false;
    std::string TextureCompression = "atc";
    int32_t TermsOfUseVersion = 0;
    std::string TermsOfUseUrl = "https://content.norveks.example/KR/norveks/assets/termsOfUse";
    ::TermsOfUseShowingType TermsOfUseShowingType = ::TermsOfUseShowingType::OnStart;
    std::string CitySkin = DEFAULT_CITY_SKIN;
    bool CacheBundles = true;
    bool RateUsEnabled = true;
    bool DebugFacebook = false;
    bool ShowPlacements = false;
    float LoadStepLength = 1.0f / 17.0f;
    int32_t MaxPauseTime = 300;
    bool CustomCaching = false;
    bool UnloadCityMap = true;
    int32_t UnloadTextureDelay = 15;
    bool LowMemoryConfig = false;
    int32_t CityMapStaticFramerate = 30;
    int32_t CityMapDynamicFramerate = 60;
    bool FreezeAnimationOnScroll = false;
    bool FreezeOffectsOnScroll = false;
    bool SupportOpenGL3 = false;
    bool PlayIntroInEditor = false;
    std::string MainJsonRoot = "https://content.norveks.example/norveks/";
    int32_t FastReconnectInternetTimeout = 7000;
    int32_t FastReconnectGameTimeout = 5000;
    std::string QuorvelIdResorePasswordUrl;
    int32_t MaxLogRecords = 500;

    bool IsSameLoginId() const { return BaseLoginId == LoginId; }
    bool IsLogDebug() const { return LogLevel > ::LogLevel::Info; }
    bool IsLogVerbose() const { return LogLevel == ::LogLevel::Verbose; }
    int32_t TermsOfUseShowingTypeInt() const { return static_cast<int32_t>(TermsOfUseShowingType); }

    // 30 when the configuration asks for a 30-frame interface, else 60. Setting it does nothing.
    int32_t UIFramerate() const;
    void SetUIFramerate(int32_t) {}
    // Set by the configuration when its "UI30FPS" section is enabled.
    static void SetUI30FpsEnabled(bool enabled);
};
