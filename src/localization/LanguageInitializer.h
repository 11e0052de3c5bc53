#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Handlers.h"
#include "platform/engine/Routine.h"

struct LanguageTexts;

// Chooses the language the game speaks and brings its texts in: the start-up texts at every
// start, the language file once the content is reachable. The file is fetched on the main thread,
// parsed with all its groups on a worker, and installed whole on the main thread, which then runs
// the callbacks and raises LanguageChanged. Everything here runs on the main thread.
class LanguageInitializer
{
public:
    // The code whose language file is in force; empty until one is. It changes only when a file
    // has loaded.
    static std::string currentLang;
    // After a language file taken through Init has been parsed (also when it turned out unusable
    // and the texts in force were kept).
    static Event<> LanguageChanged;
    // Raised by ChangeLanguage before the restart.
    static Event<> LocaleChanged;

    static constexpr const char* LanguagePreferenceKey = "Lang";

    // The stored choice, else the device's language, when the client knows it; else "en".
    static std::string GetLanguage();
    // The device's language as a lower-case two-letter code.
    static std::string systemLanguage();

    // Makes sure the texts of GetLanguage() are loaded; `callback` runs once they are (at once when
    // they are already). One load per code at a time: a call during a load waits for that load. A
    // load that failed is not tried again until BeginGame or ChangeLanguage: for a missing file the
    // callback never runs (see IsLanguageFileMissing), for an unusable one it runs at once.
    static void Init(EmptyHandler callback = nullptr);
    // Fetches the language file of `lang` and hands its text (or none) to `action`.
    static void LoadLanguage(const std::string& lang,
                             const std::function<void(std::optional<std::string>)>& action);
    // Loads the start-up texts of GetLanguage() (English when the application has none for it);
    // the caller starts it and waits for it.
    static Engine::Routine InitDefaults();
    // Stores the player's choice and begins the game again in that language.
    static void ChangeLanguage(const std::string& lang);

    // True while the language file of GetLanguage() is known to be missing from the content.
    static bool IsLanguageFileMissing();
    // The bundle path of a language file.
    static std::string LanguageFilePath(const std::string& lang);
    // Forgets the failed loads, so the next Init tries again.
    static void ForgetFailures();

    // Builds XMessage.Warnings of the texts in force, or of texts not yet installed (on the
    // thread that made them).
    static void PreCacheLanguageImportantLargeNodes();
    static void PreCacheLanguageImportantLargeNodes(const LanguageTexts& texts);
    // Builds 29 large lists of the texts in force ahead of use.
    static void PreCacheLanguageNotImportantLargeNodes();

    // The current language shows at most two units of a duration.
    static bool IsEastern();

    static std::string getLanguageName(const std::string& code);
    static std::string getLanguageIcons(const std::string& code);
    static std::string GetCountryByLanguage(const std::string& code);
    static std::string ConvertLangForPP(const std::string& code);
    static std::string GetConvertedLangForPP();
};
