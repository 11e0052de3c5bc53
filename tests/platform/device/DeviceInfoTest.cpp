#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemLanguage.h"

using Device::DeviceInfo;
using Device::SystemLanguage;
using Device::SystemLanguageFromLocale;

namespace
{
// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};
}  // namespace

TEST(SystemLanguageTest, LocaleNamesMapToThePlatformsNumbering)
{
    const struct
    {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE", SystemLanguage::German},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"pt_BR.utf8", SystemLanguage::Portuguese},
        {"es_ES@euro", SystemLanguage::Spanish},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},
        {"tr_TR", SystemLanguage::Turkish},
        {"uk_UA", SystemLanguage::Ukrainian},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"af_ZA", SystemLanguage::Afrikaans},
        {"he_IL", SystemLanguage::Hebrew},
        {"iw", SystemLanguage::Hebrew},
        {"in_ID", SystemLanguage::Indonesian},
        {"nb_NO", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"zh", SystemLanguage::Chinese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"hi_IN", SystemLanguage::Hindi},
        {"EN_gb", SystemLanguage::English},
        {"de:en", SystemLanguage::German},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(SystemLanguageFromLocale(entry.locale), entry.language) << entry.locale;
}

TEST(DeviceInfoTest, LanguageFollowsPosixPrecedence)
{
    ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    ScopedEnv messages("LC_MESSAGES", "it_IT");
    ScopedEnv lang("LANG", "pl_PL");
    EXPECT_EQ(DeviceInfo::Language(), SystemLanguage::French);
    {
        ScopedEnv emptyAll("LC_ALL", "");
        EXPECT_EQ(DeviceInfo::Language(), SystemLanguage::Italian);
        ScopedEnv noMessages("LC_MESSAGES", nullptr);
        EXPECT_EQ(DeviceInfo::Language(), SystemLanguage::Polish);
        ScopedEnv noLang("LANG", nullptr);
        EXPECT_EQ(DeviceInfo::Language(), SystemLanguage::Unknown);
    }
}

TEST(DeviceInfoTest, LinuxFactsAreRead)
{
    EXPECT_EQ(DeviceInfo::OperatingSystem().rfind("Linux ", 0), 0u);
    EXPECT_GT(DeviceInfo::SystemMemorySize(), 0);
}

TEST(DeviceInfoTest, HostAnswersAreSettableAndReset)
{
    EXPECT_EQ(DeviceInfo::AndroidApiLevel(), DeviceInfo::DefaultAndroidApiLevel);
    DeviceInfo::SetAndroidApiLevel(25);
    DeviceInfo::SetManufacturer("Amazon");
    DeviceInfo::SetInternetReachable(false);
    EXPECT_EQ(DeviceInfo::AndroidApiLevel(), 25);
    EXPECT_EQ(DeviceInfo::Manufacturer(), "Amazon");
    EXPECT_FALSE(DeviceInfo::IsInternetReachable());
    DeviceInfo::SetInternetReachable(std::nullopt);
    EXPECT_EQ(DeviceInfo::IsInternetReachable(), DeviceInfo::LocalIPAddress().has_value());
}
