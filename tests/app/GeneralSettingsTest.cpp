/*
 * Checks the general settings on throwaway storage: language and region kept as text, the agent
 * key kept among the secrets, the sidebar card fed by the cloud account, and Qt's own texts
 * following the chosen language. The tests share Settings, whose temporary home holds the defaults
 * file and whose fake backend holds the secrets. Its store() has to run before a test uses the
 * secret store, since that call creates and starts it.
 */
#include "app/QtTranslations.h"
#include "app/settings/CloudAccountManagerSummary.h"
#include "foundation/QivletAppLanguage.h"
#include "foundation/QivletAppRegion.h"
#include "app/settings/QivletGeneralSettingsStore.h"
#include "foundation/QivletLocaleResolver.h"
#include "cloud/CloudAccountManager.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeSecretBackend.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The entry in the user defaults from which a key is moved; the backend keeps the same key as
// general.agentAPIKey.
const QString kLegacyKey = QStringLiteral("qivlet.general.agentAPIKey");

// Members are destroyed in reverse order: the secret store goes before the backend it was given,
// and the defaults go before the home that holds their file.
struct Settings {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    FakeSecretBackend backend;
    std::unique_ptr<SecretStore> secrets;

    // Each call replaces the SecretStore and so destroys the one before it. Without a secret
    // service it gets a null backend.
    QivletGeneralSettingsStore store(bool withSecretService = true)
    {
        secrets = std::make_unique<SecretStore>(withSecretService ? &backend : nullptr, SecretKeys::preloaded());
        secrets->start();
        return QivletGeneralSettingsStore(*secrets, *defaults);
    }
};

}  // namespace

TEST(GeneralSettings, LanguageAndRegionAreStoredByCaseName)
{
    Settings s;
    EXPECT_EQ(QivletAppLanguages::stored(*s.defaults), QivletAppLanguage::system) << "absent";
    // The text has to be the case name, as in zhHans below. "English" is the shown title and
    // matches no case, so the language falls back to system.
    s.defaults->setString("qivlet.general.appLanguage", "English");
    s.defaults->setString("qivlet.general.appRegion", "unitedStates");
    EXPECT_EQ(QivletAppLanguages::stored(*s.defaults), QivletAppLanguage::system) << "case-sensitive";
    EXPECT_EQ(QivletAppRegions::stored(*s.defaults), QivletAppRegion::unitedStates);
    QivletAppLanguages::store(*s.defaults, QivletAppLanguage::zhHans);
    EXPECT_EQ(s.defaults->string("qivlet.general.appLanguage"), "zhHans");

    // Both lists begin with the system choice, so its title comes twice. The order is that of
    // allCases(), and a case added or moved shows up here.
    QStringList titles;
    for (const auto language : QivletAppLanguages::allCases())
        titles << QivletAppLanguages::title(language);
    for (const auto region : QivletAppRegions::allCases())
        titles << QivletAppRegions::title(region);
    EXPECT_EQ(titles, QStringList({"跟随系统", "简体中文", "English", "跟随系统", "中国大陆", "美国"}));

    using L = QivletAppLanguage;
    using R = QivletAppRegion;
    // With the region left to the system, a chosen language brings its own: English alone gives
    // en_US, while English with mainland China gives en_CN.
    EXPECT_EQ(QivletLocaleResolver::identifier(L::zhHans, R::system), "zh_CN") << "not the system locale";
    EXPECT_EQ(QivletLocaleResolver::identifier(L::english, R::system), "en_US");
    EXPECT_EQ(QivletLocaleResolver::identifier(L::english, R::chinaMainland), "en_CN");
    EXPECT_EQ(QivletLocaleResolver::identifier(L::zhHans, R::unitedStates), "zh_Hans_US");
    EXPECT_EQ(QivletLocaleResolver::identifier(L::system, R::system), QLocale::system().name());
}

TEST(GeneralSettings, MaskedAgentKeys)
{
    // A long key shows its first 7 and last 4 characters around four dots, whatever its length: 17
    // characters show 11 and hide 6. The keys of 15 characters or fewer turn wholly into dots, one
    // for each. A thumb with a skin tone is four UTF-16 units but counts as one character, so
    // three of them give three dots.
    const struct {
        QString key;
        QString masked;
    } cases[] = {
        {"", "未配置"},
        {"abcde", "•••••"},
        {"abcdefgh", "••••••••"},
        {"abcdefghi", "•••••••••"},              // 7 + 4 would show all nine
        {"abcdefghijklmno", "•••••••••••••••"},  // 15
        {"sk-abcdefghij1234", "sk-abcd••••1234"},  // 17
        {"sk-0123456789abcdefghijklmnopqrstuv-WXYZ", "sk-0123••••WXYZ"},
        {"👍🏽👍🏽👍🏽", "•••"},  // user-perceived characters
        {"👍🏽bcdefghijklmnop👍🏽", "👍🏽bcdefg••••nop👍🏽"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(QivletGeneralSettingsStore::masked(c.key), c.masked);
    }
}

TEST(GeneralSettings, TheAgentKeyIsTrimmedAndEmptyRemovesIt)
{
    Settings s;
    QivletGeneralSettingsStore store = s.store();
    store.setAgentAPIKey(" abc \n");
    EXPECT_EQ(store.agentAPIKey(), "abc");
    EXPECT_EQ(s.backend.items.value("general.agentAPIKey"), "abc");
    EXPECT_EQ(store.maskedAgentAPIKey(), "•••");
    // Blanks trim to nothing, and nothing removes the stored item instead of leaving an empty one
    // behind.
    store.setAgentAPIKey("   ");
    EXPECT_EQ(store.agentAPIKey(), "");
    EXPECT_FALSE(s.backend.items.contains("general.agentAPIKey"));
    EXPECT_EQ(store.maskedAgentAPIKey(), "未配置");
    // Looks at the file itself, so a key that had also been written to the plain defaults would be
    // found.
    EXPECT_FALSE(s.home.read("defaults.json").contains("abc"));
}

TEST(GeneralSettings, AKeyLeftInTheUserDefaultsMovesOnlyOnceStored)
{
    // The entry in the defaults goes once the backend holds a key, whether it was just moved or
    // was there already. With no backend it is the only copy, so it has to stay, and the store
    // reads it from there.
    const struct {
        const char* name;
        bool withService;
        bool alreadyStored;
        QString shown;
        bool legacyRemains;
    } cases[] = {
        {"moved", true, false, "sk-legacy", false},
        {"the stored item wins", true, true, "sk-stored", false},
        {"no secret service: it stays and serves the run", false, false, "sk-legacy", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        // Both places are filled before the store is built, so that it meets them as it would at a
        // start of the program.
        s.defaults->setString(kLegacyKey, "sk-legacy");
        if (c.alreadyStored)
            s.backend.items.insert("general.agentAPIKey", "sk-stored");
        QivletGeneralSettingsStore store = s.store(c.withService);
        EXPECT_EQ(store.agentAPIKey(), c.shown);
        EXPECT_EQ(s.defaults->contains(kLegacyKey), c.legacyRemains);
        if (c.withService) {
            EXPECT_EQ(s.backend.items.value("general.agentAPIKey"), c.shown);
        }
    }
}

TEST(GeneralSettings, TheSidebarCardFollowsTheCloudAccount)
{
    Settings s;
    // Called only to make and start the secret store that the account needs; the settings store it
    // returns is dropped.
    s.store();
    CloudAccountManager account(*s.secrets, *s.defaults);
    CloudAccountManagerSummary summary(account);
    QSignalSpy changed(&summary, &CloudAccountSummary::changed);
    EXPECT_FALSE(summary.isLoggedIn());
    EXPECT_EQ(summary.sidebarTitle(), "Qivlet 用户");
    account.setPhone("13812345678");
    account.saveLogin("tok", QJsonObject());
    EXPECT_TRUE(summary.isLoggedIn());
    // The first three and last four digits stay and four stars replace the middle: 138, 1234, 5678
    // becomes 138****5678.
    EXPECT_EQ(summary.sidebarTitle(), "138****5678");
    EXPECT_EQ(summary.avatarInitial(), "8");
    // A lower bound, as the account is changed twice but the exact number of signals is left open.
    EXPECT_GE(changed.count(), 2);
}

// Qt's own texts follow the interface language: Chinese for every choice but English.
TEST(GeneralSettings, QtsOwnTextsSpeakTheInterfaceLanguageAndFollowItsChange)
{
    Settings s;
    // Looks the text up anew at each call, so it shows the translators installed at that moment.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // What the file panels show as a file's date.
    const auto date = [] { return QLocale().toString(QDate(2026, 12, 19), QLocale::ShortFormat); };
    // Taken before QtTranslations exists, to prove at the end that the default locale is put back.
    const QString before = date();
    {
        // Lives only in this inner block, so that the checks after it see what its destructor
        // undoes.
        QtTranslations translations(*s.defaults);
        EXPECT_EQ(translations.installedLanguage(), "zh_CN") << "nothing stored: the system's, and our texts are Chinese";
        EXPECT_EQ(cancel(), "取消");
        EXPECT_EQ(date(), "2026/12/19");
        EXPECT_EQ(QCoreApplication::translate("FileDialog", "Filter"), "文件类型") << "the file panel's own label";
        // Storing the choice is enough: the texts and the date format change without a call on
        // translations.
        QivletAppLanguages::store(*s.defaults, QivletAppLanguage::english);
        EXPECT_EQ(translations.installedLanguage(), "");
        EXPECT_EQ(cancel(), "Cancel");
        EXPECT_EQ(date(), "12/19/26");
        EXPECT_EQ(QCoreApplication::translate("FileDialog", "Filter"), "Filter");
        QivletAppLanguages::store(*s.defaults, QivletAppLanguage::zhHans);
        EXPECT_EQ(cancel(), "取消");
        // Written as raw text because store() accepts only the cases of the enum.
        s.defaults->setString(QivletAppLanguages::storageKey(), "klingon");
        EXPECT_EQ(translations.installedLanguage(), "zh_CN") << "an unknown text counts as the system's";
    }
    EXPECT_EQ(cancel(), "Cancel") << "gone with its owner";
    EXPECT_EQ(date(), before);
}

// The application's engine installs Qt's catalogue of the language of its first load
// too: taken over, Qt's texts still follow a change of the interface language.
TEST(GeneralSettings, QtsOwnTextsFollowTheLanguageOverTheApplicationEnginesCatalogue)
{
    Settings s;
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QtTranslations translations(*s.defaults);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQml\nQtObject {}\n");
    ASSERT_EQ(engine.rootObjects().size(), 1);
    // Has to come after the load, which is what installs the engine's catalogue. Qt asks the
    // translator installed last first, so a catalogue left in place would answer before ours.
    QtTranslations::takeOverFrom(engine);
    EXPECT_EQ(cancel(), "取消");
    // A catalogue still held by the engine would go on answering in the language of its first
    // load.
    QivletAppLanguages::store(*s.defaults, QivletAppLanguage::english);
    EXPECT_EQ(cancel(), "Cancel");
    QivletAppLanguages::store(*s.defaults, QivletAppLanguage::zhHans);
    EXPECT_EQ(cancel(), "取消");
}
