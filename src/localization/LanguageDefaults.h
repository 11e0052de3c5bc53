#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "localization/TextGroup.h"
#include "net/JSONNode.h"

// The built-in start-up texts: a small document packaged per language ("localization/" + code)
// for the screens that can show before the language file is in (errors, update, maintenance,
// free space, download size, the load screen). Its keys are its own. Parsed on a worker and
// installed on the main thread; read on the main thread.
class LanguageDefaults
{
public:
#define LANGUAGE_DEFAULT_TEXT(name, key)                         \
    std::optional<std::string> name() const                      \
    {                                                            \
        return TextGroup::ReadText(LanguageDefaults::Json, key); \
    }

    class XCommon
    {
    public:
        LANGUAGE_DEFAULT_TEXT(GameError, "id8")
        LANGUAGE_DEFAULT_TEXT(DefaultGameErrorDescription, "id11")
        LANGUAGE_DEFAULT_TEXT(ConnectionError, "id12")
        LANGUAGE_DEFAULT_TEXT(DefaultConnectionErrorDescription1, "id13")
        LANGUAGE_DEFAULT_TEXT(DefaultConnectionErrorDescription2, "id14")
        LANGUAGE_DEFAULT_TEXT(ExceptionErrorCode, "id15")
        LANGUAGE_DEFAULT_TEXT(TutorialErrorCode, "id20")
        LANGUAGE_DEFAULT_TEXT(Close, "id21")
        LANGUAGE_DEFAULT_TEXT(TimerHour, "id22")
        LANGUAGE_DEFAULT_TEXT(TimerMinute, "id23")
        LANGUAGE_DEFAULT_TEXT(Restart, "id24")
        LANGUAGE_DEFAULT_TEXT(ContactSupport, "id34")
        LANGUAGE_DEFAULT_TEXT(AskQuestion, "id35")
        LANGUAGE_DEFAULT_TEXT(Support_Team, "id54")
        LANGUAGE_DEFAULT_TEXT(UserID, "id55")
        LANGUAGE_DEFAULT_TEXT(GameVersion, "id56")
    };

    class XUpdate
    {
    public:
        LANGUAGE_DEFAULT_TEXT(Caption, "id25")
        LANGUAGE_DEFAULT_TEXT(CommonText, "id26")
        LANGUAGE_DEFAULT_TEXT(AdditionalTextWhenUpdateNotRequired, "id27")
        LANGUAGE_DEFAULT_TEXT(AdditionalTextWhenUpdateIsRequired, "id28")
        LANGUAGE_DEFAULT_TEXT(Yes, "id29")
        LANGUAGE_DEFAULT_TEXT(No, "id30")
        LANGUAGE_DEFAULT_TEXT(Update, "id31")
    };

    class XProgress
    {
    public:
        LANGUAGE_DEFAULT_TEXT(Loading, "id40")
        LANGUAGE_DEFAULT_TEXT(Updating, "id41")
        LANGUAGE_DEFAULT_TEXT(Downloading, "id42")
    };

    class XCommunity
    {
    public:
        LANGUAGE_DEFAULT_TEXT(Facebook, "id16651")
        LANGUAGE_DEFAULT_TEXT(InContact, "id16653")
        LANGUAGE_DEFAULT_TEXT(Link_Facebook, "id16656")
        LANGUAGE_DEFAULT_TEXT(Link_InContact, "id16655")
    };

    class XFreeSpace
    {
    public:
        LANGUAGE_DEFAULT_TEXT(Attention, "id32")
        LANGUAGE_DEFAULT_TEXT(Description, "id9")
        LANGUAGE_DEFAULT_TEXT(DescriptionWithMb, "id33")
        LANGUAGE_DEFAULT_TEXT(Code, "id10")
    };

    class XMaintenance
    {
    public:
        LANGUAGE_DEFAULT_TEXT(Caption, "id1")
        LANGUAGE_DEFAULT_TEXT(TextOfTechnicalWorksPart1, "id101")
        LANGUAGE_DEFAULT_TEXT(TextOfTechnicalWorksPart2, "id102")
        LANGUAGE_DEFAULT_TEXT(TextOfTechnicalWorksPart3, "id103")
        LANGUAGE_DEFAULT_TEXT(TextOfTechnicalWorksPart4, "id104")
        LANGUAGE_DEFAULT_TEXT(TextOfTechnicalWorksPart5, "id105")
        LANGUAGE_DEFAULT_TEXT(OutdateCaption, "id4")
        LANGUAGE_DEFAULT_TEXT(OutdateDescription, "id5")
        LANGUAGE_DEFAULT_TEXT(OutdateActionDescription, "id6")
        LANGUAGE_DEFAULT_TEXT(OutdateButton, "id7")
    };

    class XDownloadSize
    {
    public:
        LANGUAGE_DEFAULT_TEXT(Caption, "id50")
        LANGUAGE_DEFAULT_TEXT(Text, "id51")
        LANGUAGE_DEFAULT_TEXT(DeclineButton, "id52")
        LANGUAGE_DEFAULT_TEXT(AcceptButton, "id53")
    };

    class XGameMaintenance
    {
    public:
        LANGUAGE_DEFAULT_TEXT(ReasonGameMaintenance_Text, "id36")
    };

#undef LANGUAGE_DEFAULT_TEXT

    // Set only by Init and Install: the code of the texts last taken, their document (an empty
    // object until then) and the groups, all replaced together.
    static std::string currentLang;
    static SimpleJson::JSONNodePtr Json;
    static std::shared_ptr<XCommon> Common;
    static std::shared_ptr<XUpdate> Update;
    static std::shared_ptr<XProgress> Progress;
    static std::shared_ptr<XCommunity> Community;
    static std::shared_ptr<XFreeSpace> FreeSpace;
    static std::shared_ptr<XMaintenance> Maintenance;
    static std::shared_ptr<XDownloadSize> DownloadSize;
    static std::shared_ptr<XGameMaintenance> GameMaintenance;

    // Parses and installs the document of `lang` on the calling thread; nothing when that code is
    // in place already.
    static void Init(std::string_view content, const std::string& lang);
    // The parsing half, for any thread: the document, or null with the reason.
    static SimpleJson::JSONNodePtr Parse(std::string_view content, std::string& error);
    // The installing half. The code is taken even when its document is null (it did not parse),
    // so a broken packaged document is not parsed again at each start; the texts then stay.
    static void Install(const std::string& lang, SimpleJson::JSONNodePtr document);
};
