/*
 * Runs the user centre's settings model over doubles for the desktop, the permissions, the secret
 * store and the agent link. SettingsPage builds the page's services on one set of user defaults
 * and secrets; a test acts through the page, then looks at the store, the file or the double
 * behind it. Timing matters in the permission tests: the speech service reports directly, the
 * relay through the event queue, and deferred reads only once the manual scheduler has moved on. A
 * page takes the stored key when it is made, so later changes need newPage() or appear().
 */
#include "RecordingAgentLinkControl.h"
#include "VoicePaneFixture.h"

#include "app/settings/QivletGeneralSettingsStore.h"
#include "app/settings/QivletSettingsRootViewModel.h"
#include "app/usercenter/QivletUserCenterSettingsContentModel.h"
#include "cloud/CloudAccountManager.h"
#include "navigation/NavigationNotifications.h"
#include "platform/FakeSystemSettingsOpener.h"
#include "platform/SystemSettingsPanes.h"
#include "ui/FakeDesktopColorScheme.h"
#include "ui/QivletAppearance.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kAppearanceKey = QStringLiteral("Qivlet.AppearanceMode");
const QString kLanguageKey = QStringLiteral("qivlet.general.appLanguage");
const QString kRegionKey = QStringLiteral("qivlet.general.appRegion");
const QString kExpand = QString::fromLatin1(NavigationNotifications::expandUserCenterPermissions);

// One settings page over the voice panes' doubles, with its own appearance, account,
// general settings and navigation centre on the same user defaults and secrets.
struct SettingsPage : VoicePaneFixture {
    FakeDesktopColorScheme desktop;
    std::unique_ptr<QivletAppearance> appearance;
    std::unique_ptr<QivletGeneralSettingsStore> general;
    std::unique_ptr<CloudAccountManager> account;
    NotificationCenter navigation;
    // Declared last so that it is destroyed first, while the services it was handed are still
    // there.
    std::unique_ptr<QivletUserCenterSettingsContentModel> page;

    // `stored` is written to the user defaults before anything reads them.
    explicit SettingsPage(const QVariantMap& stored = {})
    {
        for (auto it = stored.begin(); it != stored.end(); ++it)
            defaults->setString(it.key(), it.value().toString());
        appearance = std::make_unique<QivletAppearance>(*defaults, desktop);
        general = std::make_unique<QivletGeneralSettingsStore>(*secrets, *defaults);
        account = std::make_unique<CloudAccountManager>(*secrets, *defaults, scheduler);
        newPage();
    }

    void newPage()
    {
        // The old page goes before the new one is made, so the two never listen to the navigation
        // centre or the services at the same time.
        page.reset();
        page = std::make_unique<QivletUserCenterSettingsContentModel>(QivletUserCenterSettingsContentModel::Services{
            account.get(), *textOptimizer, relay, speech, *general, *appearance, *defaults, navigation});
    }

    QList<bool> expanded() const
    {
        // The order is appearance and language, permissions, services, device linkage; the
        // expected lists in the tests depend on it.
        return {page->appearanceLanguageGroup()->isExpanded(), page->permissionsGroup()->isExpanded(),
                page->servicesGroup()->isExpanded(), page->deviceLinkageGroup()->isExpanded()};
    }

    // Reads one field down all permission rows. Booleans come out as the texts "true" and "false",
    // so flags can be compared in the same way as labels.
    QStringList rowColumn(const char* field) const
    {
        QStringList values;
        for (const QVariant& row : page->permissionRows())
            values << row.toMap().value(QString::fromLatin1(field)).toString();
        return values;
    }

    // The four permissions as the doubles give them, read by both services.
    void grant(bool inputMonitoring, bool accessibility, bool microphoneAccess, bool speechRecognition)
    {
        inputAccess.listen = inputMonitoring;
        inputAccess.trusted = inputAccess.post = accessibility;
        microphone.current = microphoneAccess ? MicrophoneAccess::Status::Authorized : MicrophoneAccess::Status::Denied;
        pocketsphinx->ready = speechRecognition;
        speech.performPermissionRead(false);
        relay.performPermissionRead(false, false);
        // The relay publishes part of its state through the event queue; without this pass a
        // caller could read the rows too early.
        QCoreApplication::processEvents();
    }

    QJsonObject cleanupConfig() const
    {
        // Text that is not a JSON object gives an empty object, in which a looked-up key is
        // undefined and equals neither true nor false.
        return QJsonDocument::fromJson(home.read(QStringLiteral("typeless_config.json"))).object();
    }
};

QStringList labels(const QVariantList& options)
{
    QStringList result;
    for (const QVariant& option : options)
        result << option.toMap().value("label").toString();
    return result;
}

QStringList values(const QVariantList& options)
{
    QStringList result;
    for (const QVariant& option : options)
        result << option.toMap().value("value").toString();
    return result;
}

}  // namespace

TEST(UserCenterSettingsModel, PickersReadTheStoredTextsAsTheyAreAndNeverRewriteThem)
{
    // Only exact case names are taken. "Light", "US" and "zh_CN" come close but fall back, to dark
    // for the appearance and to system for the other two. The fallback is only what the page
    // shows, never something it stores.
    const struct {
        const char* name;
        QVariantMap stored;
        const char* appearance;
        const char* language;
        const char* region;
    } cases[] = {
        {"nothing stored", {}, "dark", "system", "system"},
        {"no case names", {{kAppearanceKey, "Light"}, {kLanguageKey, "English"}, {kRegionKey, "US"}}, "dark", "system", "system"},
        {"a locale identifier", {{kLanguageKey, "en"}, {kRegionKey, "zh_CN"}}, "dark", "system", "system"},
        {"case names", {{kAppearanceKey, "light"}, {kLanguageKey, "english"}, {kRegionKey, "unitedStates"}}, "light", "english", "unitedStates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsPage f(c.stored);
        f.page->appear();
        EXPECT_EQ(f.page->appearanceMode(), c.appearance);
        EXPECT_EQ(f.page->language(), c.language);
        EXPECT_EQ(f.page->region(), c.region);
        // A key that was absent must still be absent after appear(), and a text the page could not
        // use must still be there unchanged.
        for (const QString& key : {kAppearanceKey, kLanguageKey, kRegionKey})
            EXPECT_EQ(f.defaults->string(key), c.stored.contains(key) ? std::optional(c.stored.value(key).toString()) : std::nullopt)
                << qPrintable(key);
    }

    EXPECT_EQ(labels(QivletUserCenterSettingsContentModel::appearanceOptions()), QStringList({"跟随系统", "浅色", "深色"}));
    EXPECT_EQ(labels(QivletUserCenterSettingsContentModel::languageOptions()), QStringList({"跟随系统", "简体中文", "English"}));
    EXPECT_EQ(labels(QivletUserCenterSettingsContentModel::regionOptions()), QStringList({"跟随系统", "中国大陆", "美国"}));
}

TEST(UserCenterSettingsModel, APickWritesItsExactValueAndTheWindowFollowsAtOnce)
{
    // Starts from two texts that name no option, so the first picks have to replace stored values
    // which the page itself shows as its defaults.
    SettingsPage f({{kAppearanceKey, "Light"}, {kLanguageKey, "en"}});
    // A second reader of the same defaults. The test tells it nothing about a pick, so it has to
    // follow the store by itself.
    QivletSettingsRootViewModel root(*f.defaults, f.navigation);

    for (const QString& mode : values(QivletUserCenterSettingsContentModel::appearanceOptions())) {
        f.page->pickAppearance(mode);
        EXPECT_EQ(f.defaults->string(kAppearanceKey), mode);
        EXPECT_EQ(f.page->appearanceMode(), mode);
        EXPECT_EQ(root.colorScheme(), mode);
    }
    for (const QString& language : values(QivletUserCenterSettingsContentModel::languageOptions())) {
        f.page->pickLanguage(language);
        EXPECT_EQ(f.defaults->string(kLanguageKey), language);
        EXPECT_EQ(f.page->language(), language);
    }
    // One signal for each of the three regions picked. No region was stored before this loop, so
    // its first pick is a real write too.
    QSignalSpy localeChanged(f.page.get(), &QivletUserCenterSettingsContentModel::localeChanged);
    for (const QString& region : values(QivletUserCenterSettingsContentModel::regionOptions())) {
        f.page->pickRegion(region);
        EXPECT_EQ(f.defaults->string(kRegionKey), region);
        EXPECT_EQ(f.page->region(), region);
    }
    EXPECT_EQ(localeChanged.count(), 3);
    // English in the United States, then in mainland China.
    f.page->pickLanguage("english");
    EXPECT_EQ(root.localeName(), "en_US");
    f.page->pickRegion("chinaMainland");
    EXPECT_EQ(root.localeName(), "en_CN");

    // A text that names no option writes nothing.
    for (const char* unknown : {"Dark", "", "en"}) {
        // Options match exactly: "Dark" differs from "dark" only in its capital, and "en" is a
        // language code, not a case name. What stays stored is the last valid pick of each picker.
        f.page->pickAppearance(unknown);
        f.page->pickLanguage(unknown);
        f.page->pickRegion(unknown);
    }
    EXPECT_EQ(f.defaults->string(kAppearanceKey), "dark");
    EXPECT_EQ(f.defaults->string(kLanguageKey), "english");
    EXPECT_EQ(f.defaults->string(kRegionKey), "chinaMainland");
}

TEST(UserCenterSettingsModel, APageOpensOnTheFirstGroupAndTheTipsRequestOnlyEverOpensThePermissions)
{
    SettingsPage f;
    EXPECT_EQ(f.expanded(), QList<bool>({true, false, false, false}));
    EXPECT_TRUE(f.page->permissionsGroup()->isAnimated());
    EXPECT_TRUE(f.page->permissionsTipActive()) << "the tip points at the closed group";
    // The spy starts while the tip is active, so a single signal means that it went inactive once
    // and did not flicker.
    QSignalSpy tipActivity(f.page.get(), &QivletUserCenterSettingsContentModel::permissionsTipActiveChanged);

    f.navigation.post(kExpand);
    EXPECT_EQ(f.expanded(), QList<bool>({true, true, false, false}));
    EXPECT_FALSE(f.page->permissionsTipActive()) << "open, the tip has done its work";
    EXPECT_EQ(tipActivity.size(), 1);
    EXPECT_FALSE(f.page->permissionsGroup()->isAnimated()) << "opened at once";
    // A second request finds the group open and leaves it open, which a plain toggle would not do.
    f.navigation.post(kExpand);
    EXPECT_TRUE(f.page->permissionsGroup()->isExpanded());

    // The headers toggle with the motion; a request never closes.
    f.page->permissionsGroup()->setExpanded(false);
    // Sets up a mix that differs from a new page's, to show that the next request touches one
    // group only: {false, false, true, false} becomes {false, true, true, false}.
    f.page->appearanceLanguageGroup()->setExpanded(false);
    f.page->servicesGroup()->setExpanded(true);
    EXPECT_TRUE(f.page->permissionsGroup()->isAnimated());
    EXPECT_EQ(f.expanded(), QList<bool>({false, false, true, false}));
    f.navigation.post(kExpand);
    EXPECT_EQ(f.expanded(), QList<bool>({false, true, true, false}));

    // A new page starts afresh, and the old one hears nothing more.
    f.newPage();
    // The groups' states belong to the page and are not stored, so the toggles made on the old
    // page are gone.
    EXPECT_EQ(f.expanded(), QList<bool>({true, false, false, false}));
    f.navigation.post(kExpand);
    EXPECT_TRUE(f.page->permissionsGroup()->isExpanded());
}

TEST(UserCenterSettingsModel, PermissionRowsAndTheGroupsSubtitleFollowTheServices)
{
    SettingsPage f;
    f.grant(false, false, false, false);
    EXPECT_EQ(f.rowColumn("title"), QStringList({"键盘监听", "按键注入", "麦克风", "语音转写"}));
    // No audio input: the microphone's row says so, and is the only one with an action.
    EXPECT_EQ(f.rowColumn("badge"), QStringList({"未开启", "未开启", "未检测到麦克风或音频服务", "未开启"}));
    // The third entry is the microphone's. This page was given no settings opener, so the action
    // offered is another check.
    EXPECT_EQ(f.rowColumn("actionTitle"), QStringList({"", "", "再检查一次", "", }));
    EXPECT_FALSE(f.page->permissionsReady());
    EXPECT_EQ(f.page->permissionsGroup()->subtitle(), "无需授权，用于语音与快捷键联动；缺的项见下方");

    f.grant(true, true, true, true);
    EXPECT_EQ(f.rowColumn("badge"), QStringList({"已开启", "已开启", "已开启", "已开启"}));
    EXPECT_EQ(f.rowColumn("granted"), QStringList({"true", "true", "true", "true"}));
    EXPECT_EQ(f.rowColumn("actionTitle"), QStringList({"", "", "", ""}));
    EXPECT_TRUE(f.page->permissionsReady());
    EXPECT_EQ(f.page->permissionsGroup()->subtitle(), "系统权限已就绪");

    // Any one missing is enough.
    const QList<QList<bool>> oneMissing{{false, true, true, true}, {true, false, true, true}, {true, true, false, true}, {true, true, true, false}};
    for (const QList<bool>& granted : oneMissing) {
        // Each round ends with everything granted again, so the next one lacks exactly one
        // permission, and the warning subtitle cannot simply be left over from the round before.
        f.grant(granted[0], granted[1], granted[2], granted[3]);
        EXPECT_FALSE(f.page->permissionsReady());
        EXPECT_EQ(f.page->permissionsGroup()->subtitle(), "无需授权，用于语音与快捷键联动；缺的项见下方");
        f.grant(true, true, true, true);
    }
}

TEST(UserCenterSettingsModel, EachShowingReloadsTheKeyAndTheCleanupSwitchThenRereadsThePermissions)
{
    SettingsPage f;
    f.general->setAgentAPIKey("sk-stored");
    f.newPage();
    EXPECT_EQ(f.page->apiKeyDraft(), "sk-stored") << "the page is made with the stored key";
    // A draft that differs from the stored key, to show that appear() throws away unsaved typing.
    f.page->setApiKeyDraft("sk-typed but not saved");
    // Written straight to the file, so the clean-up client still holds its old value. The
    // assertion below makes sure that the switch, once seen on, can only come from a reread.
    f.home.write("typeless_config.json", R"({"typeless_enabled": "on"})");
    ASSERT_FALSE(f.textOptimizer->isEnabled());

    QStringList order;
    QObject::connect(f.page.get(), &QivletUserCenterSettingsContentModel::apiKeyDraftChanged, [&] { order << "key"; });
    QObject::connect(f.textOptimizer.get(), &QivTypeTextOptimizer::isEnabledChanged, [&] { order << "cleanup"; });
    QObject::connect(&f.speech, &NativeSpeechTranscriptionService::lastPermissionCheckSummaryChanged, [&] { order << "speech"; });
    // The relay has one signal for its whole state, so its summary text is what tells the start of
    // a check from any other change.
    QObject::connect(&f.relay, &VoiceRelayService::stateChanged, [&] {
        if (f.relay.lastPermissionCheckSummary() == QStringLiteral("正在检查系统权限…"))
            order << "relay";
    });
    f.page->appear();
    EXPECT_EQ(f.page->apiKeyDraft(), "sk-stored");
    EXPECT_TRUE(f.page->cleanupEnabled());
    EXPECT_EQ(f.speech.lastPermissionCheckSummary(), "正在检查麦克风与语音转写权限…");
    // The relay queues its summary; everything else is done in order before appear() returns.
    EXPECT_EQ(order, QStringList({"key", "cleanup", "speech"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, QStringList({"key", "cleanup", "speech", "relay"}));

    // The deferred reads publish later; the re-check starts them again.
    f.grant(false, false, false, false);
    f.inputAccess.listen = true;
    f.inputAccess.trusted = f.inputAccess.post = true;
    f.scheduler.advance(std::chrono::milliseconds(450));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.rowColumn("badge"), QStringList({"已开启", "已开启", "未检测到麦克风或音频服务", "未开启"}));
    // The recogniser's ready flag is left off, so only the third row changes after the re-check.
    f.microphone.current = MicrophoneAccess::Status::Authorized;
    EXPECT_EQ(f.page->recheckResult(), "") << "nothing said before a re-check";
    f.page->recheckPermissions();
    EXPECT_EQ(f.speech.lastPermissionCheckSummary(), "正在检查麦克风与语音转写权限…");
    // The re-check says at once what it does, and then what it found, under the button.
    EXPECT_EQ(f.page->recheckResult(), f.relay.lastPermissionCheckSummary() + "\n正在检查麦克风与语音转写权限…");
    QCoreApplication::processEvents();
    f.scheduler.advance(std::chrono::milliseconds(450));
    EXPECT_EQ(f.rowColumn("badge"), QStringList({"已开启", "已开启", "已开启", "未开启"}));
    QCoreApplication::processEvents();  // the relay's queued summary
    // The relay's line comes first and the speech service's second, joined by a line break. Both
    // have by now replaced their "checking" texts with a result.
    const QStringList found = f.page->recheckResult().split('\n');
    ASSERT_EQ(found.size(), 2) << f.page->recheckResult().toStdString();
    EXPECT_TRUE(found[0].contains("检查于")) << found[0].toStdString();
    EXPECT_TRUE(found[1].startsWith("麦克风 ") && found[1].contains("检查于")) << found[1].toStdString();
}

// A missing microphone's one action: the desktop's sound settings where it has
// them, else a look at once, which shows a microphone plugged in since.
TEST(UserCenterSettingsModel, AMissingMicrophonesRowOpensTheSoundSettingsOrLooksAgainAtOnce)
{
    const QString soundPane = QString::fromLatin1(SystemSettingsPanes::microphone);
    for (const bool soundSettings : {true, false}) {
        SCOPED_TRACE(soundSettings);
        SettingsPage f;
        FakeSystemSettingsOpener opener;
        // The opener accepts only the panes listed here. With an empty list the row has no sound
        // settings to offer and falls back to a new check.
        if (soundSettings)
            opener.accepted = {soundPane};
        // Built by hand because newPage() passes no opener, and the services are handed over when
        // the page is made.
        f.page = std::make_unique<QivletUserCenterSettingsContentModel>(QivletUserCenterSettingsContentModel::Services{
            f.account.get(), *f.textOptimizer, f.relay, f.speech, *f.general, *f.appearance, *f.defaults, f.navigation,
            &opener});
        f.grant(true, true, false, true);
        EXPECT_EQ(f.rowColumn("actionTitle")[2], soundSettings ? "打开声音设置" : "再检查一次");

        // The access comes back after the last read, so the row is out of date. Opening the
        // settings leaves it as it was, while the other action reads at once and shows the
        // microphone as on.
        f.microphone.current = MicrophoneAccess::Status::Authorized;
        f.page->actOnPermission("microphone");
        EXPECT_EQ(opener.calls, soundSettings ? QStringList{soundPane} : QStringList{});
        EXPECT_EQ(f.rowColumn("badge")[2], soundSettings ? "未检测到麦克风或音频服务" : "已开启");
        EXPECT_EQ(f.microphone.requests, 0) << "nothing is asked for";
        // The look says what it found under the re-check button.
        EXPECT_TRUE(f.page->recheckResult().contains(f.speech.lastPermissionCheckSummary()))
            << f.page->recheckResult().toStdString();
    }
}

TEST(UserCenterSettingsModel, SavingStoresTheKeyTrimmedAndShowsItMasked)
{
    // A short key is masked whole, one bullet for each character, so "abc" gives three. The long
    // one keeps "sk-abcd" and "1234" and has four bullets for the six characters between them.
    // Blank input is trimmed to nothing and gives no line at all.
    const struct {
        const char* typed;
        const char* stored;
        const char* currentLine;
    } cases[] = {
        {" abc \n", "abc", "当前：•••"},
        {"sk-abcdefghij1234", "sk-abcdefghij1234", "当前：sk-abcd••••1234"},
        {"", "", ""},
        {"  \n\t ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SettingsPage f;
        // A key is stored first, so that the two blank rows prove a removal: the old key must be
        // gone from both the settings and the secret backend.
        f.general->setAgentAPIKey("sk-earlier-key-0000");
        f.newPage();
        EXPECT_EQ(f.page->apiKeySavedMessage(), "");
        f.page->setApiKeyDraft(c.typed);
        f.page->saveApiKey();
        EXPECT_EQ(f.general->agentAPIKey(), c.stored);
        EXPECT_EQ(f.secretBackend.items.value("general.agentAPIKey"), c.stored);
        EXPECT_EQ(f.page->currentKeyLine(), c.currentLine);
        EXPECT_EQ(f.page->apiKeySavedMessage(), "已保存");
        EXPECT_FALSE(f.page->apiKeySaveFailed());
        EXPECT_EQ(f.page->apiKeyDraft(), c.typed) << "the field keeps the text as typed";
    }

    SettingsPage f;
    EXPECT_FALSE(f.page->apiKeyRevealed());
    EXPECT_EQ(f.page->revealSymbol(), "eye");
    f.page->toggleApiKeyRevealed();
    EXPECT_EQ(f.page->revealSymbol(), "eye.slash");
    f.page->toggleApiKeyRevealed();
    EXPECT_EQ(f.page->revealSymbol(), "eye");
    EXPECT_TRUE(f.page->apiKeyPlaceholder().endsWith(QStringLiteral("…")));
}

TEST(UserCenterSettingsModel, AKeyTheSecretStoreCannotKeepIsNotReportedAsSaved)
{
    const QString failure = QStringLiteral("系统密钥服务不可用：API Key 仅在本次运行中有效。");
    const struct {
        const char* name;
        bool service;
        bool failWrites;
        const char* typed;
        QString note;
    } cases[] = {
        {"no secret service", false, false, "sk-abc", failure},
        {"no secret service, the key removed: nothing was stored", false, false, " ", QStringLiteral("已保存")},
        {"the service refuses the write", true, true, "sk-abc", failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsPage f;
        // A store made on a null backend plays the desktop that has no secret service.
        SecretStore noService(nullptr, SecretKeys::preloaded(), f.scheduler);
        noService.start();
        // The fixture's page was handed the store that is replaced here, so newPage() has to
        // follow before the page is used again.
        f.general = std::make_unique<QivletGeneralSettingsStore>(c.service ? *f.secrets : noService, *f.defaults);
        f.newPage();
        f.secretBackend.failWrites = c.failWrites;
        f.page->setApiKeyDraft(c.typed);
        f.page->saveApiKey();
        EXPECT_EQ(f.page->apiKeySavedMessage(), c.note);
        // Only the failure text goes with the failed flag; the blank key, which had nothing to
        // store, counts as a normal save.
        EXPECT_EQ(f.page->apiKeySaveFailed(), c.note == failure);
        // Kept for this run all the same.
        EXPECT_EQ(f.general->agentAPIKey(), QString::fromUtf8(c.typed).trimmed());
        f.page.reset();
    }

    // Only the latest save speaks, whenever the earlier one settles.
    SettingsPage f;
    // From here the backend keeps its writes waiting, so that both saves are open at the same
    // time.
    f.secretBackend.hold();
    f.page->setApiKeyDraft("sk-first");
    f.page->saveApiKey();
    f.page->setApiKeyDraft("sk-second");
    f.page->saveApiKey();
    EXPECT_EQ(f.page->apiKeySavedMessage(), "") << "nothing before the service answers";
    // The key in use changes at once, ahead of the service's answer: nine bullets for the nine
    // characters of "sk-second".
    EXPECT_EQ(f.page->currentKeyLine(), "当前：•••••••••");
    // One write settles here, yet the message stays empty because a later save is still open. It
    // appears only when releaseAll() has let that one finish too.
    ASSERT_TRUE(f.secretBackend.releaseOne());
    EXPECT_EQ(f.page->apiKeySavedMessage(), "");
    f.secretBackend.releaseAll();
    EXPECT_EQ(f.page->apiKeySavedMessage(), "已保存");
    EXPECT_EQ(f.secretBackend.items.value("general.agentAPIKey"), "sk-second");
}

TEST(UserCenterSettingsModel, TurningTheCleanupOnSignedOutAsksForTheAccountInstead)
{
    SettingsPage f;
    QSignalSpy accountAsked(f.page.get(), &QivletUserCenterSettingsContentModel::openAccountRequested);
    ASSERT_FALSE(f.page->isLoggedIn());
    // The raw bytes are kept for the comparison, so even a rewrite with the same meaning would be
    // noticed.
    const QByteArray before = f.home.read("typeless_config.json");
    f.page->setCleanupEnabled(true);
    EXPECT_EQ(accountAsked.count(), 1);
    EXPECT_FALSE(f.page->cleanupEnabled());
    EXPECT_EQ(f.home.read("typeless_config.json"), before) << "nothing written";

    // Off needs no account.
    f.page->setCleanupEnabled(false);
    EXPECT_EQ(accountAsked.count(), 1);
    // Turning the switch off writes an explicit false to the file, although it already read as
    // off.
    EXPECT_EQ(f.cleanupConfig().value("typeless_enabled"), false);
    f.page->openAccount();
    EXPECT_EQ(accountAsked.count(), 2);

    QSignalSpy changed(f.page.get(), &QivletUserCenterSettingsContentModel::cleanupChanged);
    // The sign-in works with an empty profile; the token alone makes the page read as logged in.
    f.account->saveLogin("tok", QJsonObject());
    EXPECT_TRUE(f.page->isLoggedIn());
    EXPECT_GE(changed.count(), 1) << "the sign-in button follows";
    f.page->setCleanupEnabled(true);
    EXPECT_EQ(accountAsked.count(), 2);
    EXPECT_TRUE(f.page->cleanupEnabled());
    EXPECT_EQ(f.cleanupConfig().value("typeless_enabled"), true);
    EXPECT_EQ(f.page->cleanupStatus(), f.textOptimizer->statusMessage());
    EXPECT_EQ(f.page->cleanupQuota(), f.textOptimizer->lastQuotaSummary());
}

TEST(UserCenterSettingsModel, EveryOwnerPickGoesToTheAgentLink)
{
    SettingsPage f;
    EXPECT_EQ(f.page->owner(), "agentDaemon") << "no link: the default";
    f.page->selectOwner("qivletStudio");  // nothing to hand it to

    RecordingAgentLinkControl link;
    // The link is given to a page that already exists. From then on the owner shown is the link's
    // and no longer the default.
    f.page->setAgentLink(&link);
    EXPECT_EQ(values(QivletUserCenterSettingsContentModel::ownerOptions()), QStringList({"qivletStudio", "agentDaemon"}));
    EXPECT_EQ(labels(QivletUserCenterSettingsContentModel::ownerOptions()), QStringList({"Qivlet Studio", "qivletconfig-agent"}));
    EXPECT_EQ(f.page->owner(), "qivletStudio");
    EXPECT_TRUE(f.page->ownerDescription().contains("systemd 用户单元")) << qPrintable(f.page->ownerDescription());

    f.page->selectOwner("agentDaemon");
    f.page->selectOwner("qivletStudio");  // the current one, all the same
    // A name with the wrong capital is no owner and is not passed on, so the link records two
    // calls and not three. The second of them shows that picking the current owner again does
    // reach it.
    f.page->selectOwner("AgentDaemon");
    EXPECT_EQ(link.calls, QStringList({"setBluetoothConnectionOwner:agentDaemon", "setBluetoothConnectionOwner:qivletStudio"}));

    QSignalSpy changed(f.page.get(), &QivletUserCenterSettingsContentModel::ownerChanged);
    // The double's owner is set directly and then announced, as when the link changes without a
    // pick on the page. The page signals once, and its owner and description follow.
    link.owner = BluetoothConnectionOwner::agentDaemon;
    link.publish();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.page->owner(), "agentDaemon");
    EXPECT_TRUE(f.page->ownerDescription().startsWith("仅 Agent 连接蓝牙。"));
}
