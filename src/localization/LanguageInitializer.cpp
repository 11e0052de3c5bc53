/*
 * Decides which language the game uses and brings its texts in. Init compares the chosen code with
 * the one in force and, if they differ, fetches the file, parses it on a job and installs the
 * result in Finish, which then runs the waiting callbacks and raises LanguageChanged. One load
 * counts at a time: a serial number marks it, and answers with an older serial are ignored. The
 * last failed code is remembered so that it is not fetched again on every call. InitDefaults does
 * similar work for the packaged start-up texts, and the tables at the end map language codes to
 * names, icons, countries and locales.
 */
#include "localization/LanguageInitializer.h"

#include <any>
#include <array>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "app/ThreadHelper.h"
#include "content/Bundles.h"
#include "content/ConfigsLoader.h"
#include "localization/LanguageDefaults.h"
#include "localization/LanguageHelperLookup.h"
#include "localization/texts/Language.h"
#include "localization/texts/XAdvisor.h"
#include "localization/texts/XArmors.h"
#include "localization/texts/XBuildings.h"
#include "localization/texts/XForge_Dialog.h"
#include "localization/texts/XHero_Skills.h"
#include "localization/texts/XItems.h"
#include "localization/texts/XMaterials.h"
#include "localization/texts/XMessage.h"
#include "localization/texts/XPalaceWarrior_Dialog.h"
#include "localization/texts/XQuests.h"
#include "localization/texts/XResearches.h"
#include "localization/texts/XSettings_Dialog.h"
#include "localization/texts/XTasks.h"
#include "localization/texts/XUnits.h"
#include "localization/texts/XVip_Bonuses_Screen.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Resources.h"

std::string LanguageInitializer::currentLang;
Event<> LanguageInitializer::LanguageChanged;
Event<> LanguageInitializer::LocaleChanged;

namespace
{
// The device languages as the platform numbers them; any number above gives "EN".
constexpr std::array<const char*, 40> SystemLanguageCodes = {
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI",
    "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JP", "KR", "LV", "LT", "NO", "PL",
    "PT", "RO", "RU", "SH", "SK", "SL", "SP", "SV", "TH", "TR", "UK", "VI"};

// The one load of a language file that may run, and the loads that failed.
struct LoadState
{
    std::string loading;  // the code being fetched or parsed; empty when none
    uint64_t serial = 0;  // of the load that counts; answers of older loads are dropped
    // Run when the load ends in Finish, whether its texts were usable or not; dropped without a
    // call when the file is missing.
    std::vector<EmptyHandler> callbacks;
    // Holds one code only, so a failure of another language replaces it.
    std::string failedLang;
    bool failedMissing = false;  // the file was not there (else it was unusable)
};

LoadState& State()
{
    // Never deleted, so late callers at exit still find it.
    static LoadState* state = new LoadState;
    return *state;
}

void Reset()
{
    State() = LoadState();
    LanguageInitializer::currentLang.clear();
    LanguageInitializer::LanguageChanged = Event<>();
    LanguageInitializer::LocaleChanged = Event<>();
}

STATIC_STATE_RESET(LanguageInitializer, Reset);

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void Finish(const std::string& lang, uint64_t serial, const std::any& result)
{
    LoadState& state = State();
    // Checked again after OnFile, since another load may have started while the job was parsing.
    if (serial != state.serial)
        return;
    state.loading.clear();
    // The list is moved out before any callback runs, because a callback may call Init and add to
    // state.callbacks, which would upset a loop over that same list.
    std::vector<EmptyHandler> callbacks = std::move(state.callbacks);
    state.callbacks.clear();
    // The pointer form of any_cast gives null instead of throwing when the result is empty or of
    // another type, so a job without usable texts ends in the else branch.
    if (const auto* texts = std::any_cast<std::shared_ptr<LanguageTexts>>(&result); texts && *texts)
    {
        Language::Install(**texts);
        // Set before the callbacks run, so an Init called from one of them finds the language in
        // place and returns at once.
        LanguageInitializer::currentLang = lang;
        if (state.failedLang == lang)
            state.failedLang.clear();
    }
    else
    {
        // The job logged why; the texts in force stay, and start-up goes on with them.
        state.failedLang = lang;
        state.failedMissing = false;
    }
    // The cached lists came from the texts just replaced; they are dropped before the callbacks
    // can look anything up.
    LanguageHelper::LangObjectsCache().clear();
    for (const auto& callback : callbacks)
    {
        if (callback)
            callback();
    }
    // Raised after a failed parse too, and after the callbacks.
    LanguageInitializer::LanguageChanged.Invoke();
}

void OnFile(const std::string& lang, uint64_t serial, std::optional<std::string> text)
{
    LoadState& state = State();
    if (serial != state.serial)
        return;
    if (!text)
    {
        Engine::Log::Error("LanguageInitializer: no language file \"" +
                           LanguageInitializer::LanguageFilePath(lang) + "\"");
        // Clearing `loading` marks the load as ended. The callbacks are not called here, so
        // whoever waits has to learn of this case through IsLanguageFileMissing.
        state.loading.clear();
        state.callbacks.clear();
        state.failedLang = lang;
        state.failedMissing = true;
        return;
    }
    // Only the content moves into the job. The code and serial travel with the completion handler,
    // which needs them to tell whether this load still counts.
    ThreadHelper::WaitJob(ThreadObject::Function(
                              [content = std::move(*text)]() -> std::any
                              {
                                  std::string error;
                                  auto texts = Language::Parse(content, error);
                                  // An exception is how the job reports failure; its message
                                  // carries the parser's reason.
                                  if (!texts)
                                      throw std::runtime_error("Language file: " + error);
                                  // Done inside the job, before the texts are shared with the main
                                  // thread.
                                  LanguageInitializer::PreCacheLanguageImportantLargeNodes(*texts);
                                  return texts;
                              }),
                          [lang, serial](std::any result) { Finish(lang, serial, result); });
}
}  // namespace

std::string LanguageInitializer::GetLanguage()
{
    // The stored choice comes first, then the device language. Either one falls back to "en" when
    // Parameters does not know it.
    std::string lang = Engine::PreferenceStore::GetString(LanguagePreferenceKey, "");
    if (lang.empty())
        lang = systemLanguage();
    return Parameters::IsKnownLanguage(lang) ? lang : "en";
}

std::string LanguageInitializer::systemLanguage()
{
    // The platform's number is an index into the table: 30 gives "RU", returned as "ru". A
    // negative number or one from 40 up gives "en".
    const auto index = static_cast<int32_t>(Device::DeviceInfo::Language());
    const char* code = index >= 0 && index < static_cast<int32_t>(SystemLanguageCodes.size())
                           ? SystemLanguageCodes[index]
                           : "EN";
    return Lower(code);
}

void LanguageInitializer::Init(EmptyHandler callback)
{
    const std::string lang = GetLanguage();
    LoadState& state = State();
    // Already in force: the callback runs inside this call, before Init returns.
    if (lang == currentLang)
    {
        if (callback)
            callback();
        return;
    }
    // A code that failed is not fetched again until ForgetFailures. If the file was there but
    // unusable, the callback still runs so that the caller can go on with the texts in force; if
    // it was missing, the callback is dropped.
    if (lang == state.failedLang)
    {
        if (!state.failedMissing && callback)
            callback();
        return;
    }
    if (callback)
        state.callbacks.push_back(std::move(callback));
    // The same code is already on its way, so the callback just added is served by that load.
    if (lang == state.loading)
        return;
    // A load of another code is dropped; its callers wait for this one.
    state.loading = lang;
    // Taken before the fetch starts, so the answer can be matched. If "en" runs as 1 and "ru" then
    // starts as 2, the answer carrying 1 is ignored.
    const uint64_t serial = ++state.serial;
    LoadLanguage(lang,
                 [lang, serial](std::optional<std::string> text) { OnFile(lang, serial, std::move(text)); });
}

void LanguageInitializer::LoadLanguage(const std::string& lang,
                                       const std::function<void(std::optional<std::string>)>& action)
{
    const std::string path = LanguageFilePath(lang);
    LoadWaiter<std::string> waiter;
    waiter.Callback = [action, path](std::shared_ptr<std::string> text)
    {
        // The text is moved out of the loaded string, not copied, and an absent file is passed on
        // as nullopt. The asset is unloaded only after the action has returned.
        if (action)
            action(text ? std::optional<std::string>(std::move(*text)) : std::nullopt);
        ConfigsLoader::Instance().UnloadAsset(path, UnloadType::Immediate);
    };
    ConfigsLoader::Instance().Load(std::move(waiter), path, false);
}

Engine::Routine LanguageInitializer::InitDefaults()
{
    std::string lang = GetLanguage();
    if (lang == LanguageDefaults::currentLang)
        co_return;
    std::optional<std::string> text = Engine::Resources::LoadText("localization/" + lang);
    if (!text)
    {
        // No document is packaged for this code, so the English one is used and recorded as "en".
        // On the next call the first check fails again, but the one below finds "en" in place and
        // stops.
        lang = "en";
        if (lang == LanguageDefaults::currentLang)
            co_return;
        text = Engine::Resources::LoadText("localization/en");
        if (!text)
            co_return;
    }
    // Parsing runs in a job while this routine waits, so the main thread is not held up.
    auto job = ThreadHelper::CreateJob(ThreadObject::Function(
        [content = std::move(*text)]() -> std::any
        {
            std::string error;
            auto document = LanguageDefaults::Parse(content, error);
            if (!document)
                throw std::runtime_error("Start-up texts: " + error);
            return document;
        }));
    // A named wait with a reference capture: g++ 12 destroys a co_await operand's temporaries twice.
    Engine::Until finished([&job] { return job->IsDone(); });
    co_await finished;
    SimpleJson::JSONNodePtr document;
    if (!job->Failed())
    {
        // The cast needs the exact type the job returned, SimpleJson::JSONNodePtr.
        if (const auto* parsed = std::any_cast<SimpleJson::JSONNodePtr>(&job->Result()))
            document = *parsed;
    }
    // After a failed job the document is still null; Install then records the code and keeps the
    // present texts.
    LanguageDefaults::Install(lang, std::move(document));
}

// Loads nothing itself: it stores the choice, which GetLanguage reads at the next Init, and begins
// the game again if there is a root object.
void LanguageInitializer::ChangeLanguage(const std::string& lang)
{
    Engine::PreferenceStore::SetString(LanguagePreferenceKey, lang);
    Engine::PreferenceStore::Save();
    LocaleChanged.Invoke();
    // Done before the restart, so a language that failed earlier gets another try.
    ForgetFailures();
    if (CoreBase* root = CoreBase::Instance())
        root->BeginGame();
}

bool LanguageInitializer::IsLanguageFileMissing()
{
    const LoadState& state = State();
    // True only while the missing file belongs to the language chosen now; choosing another one
    // makes it false without any reset.
    return state.failedMissing && !state.failedLang.empty() && state.failedLang == GetLanguage();
}

std::string LanguageInitializer::LanguageFilePath(const std::string& lang)
{
    return "localization/" + lang + Bundles::BundleFileExtension;
}

void LanguageInitializer::ForgetFailures()
{
    State().failedLang.clear();
    State().failedMissing = false;
}

void LanguageInitializer::PreCacheLanguageImportantLargeNodes()
{
    (void)Language::Message->Warnings();
}

// Takes the texts as a parameter because the parsing job calls it before they are installed, when
// the static Language groups still hold the earlier ones.
void LanguageInitializer::PreCacheLanguageImportantLargeNodes(const LanguageTexts& texts)
{
    (void)texts.Message->Warnings();
}

// Reads the installed texts through the static groups, so it belongs after an install. The results
// are thrown away; only the reading matters.
void LanguageInitializer::PreCacheLanguageNotImportantLargeNodes()
{
    (void)Language::Hero_Skills->Name();
    (void)Language::Hero_Skills->Description();
    (void)Language::PalaceWarrior_Dialog->HeroSkins_Names();
    (void)Language::Buildings->Name();
    (void)Language::Buildings->Description_short();
    (void)Language::Buildings->Description_full();
    (void)Language::Units->Name();
    (void)Language::Units->Description_short();
    (void)Language::Units->Description_full();
    (void)Language::Quests->QuestsName();
    (void)Language::Quests->Quests_Description();
    (void)Language::Quests->Screen_QuestsName();
    (void)Language::Vip_Bonuses_Screen->BonusList();
    (void)Language::Tasks->Title();
    (void)Language::Armors->Armors_Name();
    (void)Language::Armors->Armors_Description();
    (void)Language::Researches->Name();
    (void)Language::Researches->Description_tech();
    (void)Language::Researches->SecretName();
    (void)Language::Researches->SecretDescription();
    (void)Language::Researches->SecretRewards();
    (void)Language::Items->Name();
    (void)Language::Items->Description_tech();
    (void)Language::Advisor->Skills_Name();
    (void)Language::Advisor->Skills_Description();
    (void)Language::Advisor->Skills_Description_Short();
    (void)Language::Materials->Name();
    (void)Language::Materials->Description();
    (void)Language::Forge_Dialog->BonusesOfMaterialsForCraft();
}

bool LanguageInitializer::IsEastern()
{
    // Tests the language in force, not the stored choice, so it is false until a first file is
    // installed. Turkish counts here too.
    return currentLang == "jp" || currentLang == "kr" || currentLang == "tr";
}

std::string LanguageInitializer::getLanguageName(const std::string& code)
{
    using Getter = std::optional<std::string> (XSettings_Dialog::*)() const;
    // Pairs a code with a pointer to the accessor for its name, so the text is read at each call
    // and follows the language in force.
    struct Name
    {
        const char* code;
        Getter getter;
    };
    static constexpr Name names[] = {
        {"en", &XSettings_Dialog::English},  {"ru", &XSettings_Dialog::Russian},
        {"sp", &XSettings_Dialog::Spanish},  {"de", &XSettings_Dialog::German},
        {"fr", &XSettings_Dialog::French},   {"it", &XSettings_Dialog::Italian},
        {"jp", &XSettings_Dialog::Japanish}, {"kr", &XSettings_Dialog::Korean},
        {"tr", &XSettings_Dialog::Turkish},  {"pt", &XSettings_Dialog::Portuguese},
    };
    // An empty code is looked up as "en". A code without a row, such as "zh-chs", is returned
    // unchanged, while a row whose text is absent gives an empty string.
    const std::string& wanted = code.empty() ? std::string("en") : code;
    for (const Name& name : names)
    {
        if (wanted == name.code)
            return (*Language::Settings_Dialog.*name.getter)().value_or(std::string());
    }
    return code;
}

std::string LanguageInitializer::getLanguageIcons(const std::string& code)
{
    static constexpr std::pair<const char*, const char*> icons[] = {
        {"en", "UK"}, {"ru", "RU"}, {"sp", "ES"}, {"de", "DE"}, {"fr", "FR"},     {"it", "IT"},
        {"jp", "JP"}, {"kr", "KR"}, {"tr", "TR"}, {"pt", "PT"}, {"zh-chs", "CH"}, {"zh-cht", "CH"},
    };
    for (const auto& [from, to] : icons)
    {
        if (code == from)
            return to;
    }
    // Without a row the code itself serves as the icon name, so an empty code gives an empty name.
    return code;
}

std::string LanguageInitializer::GetCountryByLanguage(const std::string& code)
{
    if (code.empty())
        return "US";
    // Lists both spellings of some languages, so "jp" and "ja" both give "JP".
    static constexpr std::pair<const char*, const char*> countries[] = {
        {"en", "US"}, {"ru", "RU"}, {"sp", "ES"}, {"de", "DE"},     {"fr", "FR"},
        {"it", "IT"}, {"jp", "JP"}, {"kr", "KR"}, {"tr", "TR"},     {"pt", "PT"},
        {"es", "ES"}, {"ja", "JP"}, {"ko", "KR"}, {"zh-chs", "CH"}, {"zh-cht", "CH"},
    };
    for (const auto& [from, to] : countries)
    {
        if (code == from)
            return to;
    }
    return code;
}

std::string LanguageInitializer::ConvertLangForPP(const std::string& code)
{
    static constexpr std::pair<const char*, const char*> locales[] = {
        {"sp", "es"}, {"jp", "ja"}, {"kr", "ko"}, {"zh-chs", "zh"}, {"zh-cht", "zh"},
    };
    for (const auto& [from, to] : locales)
    {
        if (code == from)
            return to;
    }
    // Unlike the lookups above, a code without a row gives "en", not the code itself.
    return "en";
}

std::string LanguageInitializer::GetConvertedLangForPP()
{
    // Before the first install currentLang is empty, which gives "en".
    return ConvertLangForPP(currentLang);
}
