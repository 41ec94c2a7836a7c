/*
 * Drives the cloud account through whole application runs against a fake secret service and a
 * defaults file in a temporary home, and checks what it restores, stores, shows and clears. AppRun
 * owns the parts of a run, and its start() can be called again on the same backend and defaults,
 * which plays a restart of the application. The tests fill the backend and the defaults before
 * start(), because the account takes its login from there, and then act on the account it returns.
 * Results are read from the account, the stored items, the defaults and the calls recorded by the
 * clean-up session.
 */
#include "RecordingCleanupSession.h"

#include "cloud/CloudAccountManager.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeSecretBackend.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "support/JsonText.h"
#include "support/TempHome.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The two short names are items of the secret store, while the four long ones are entries of the
// user defaults. Token and password have both forms because older entries in the defaults are
// moved into the store at a start.
const QString kToken = QStringLiteral("cloud.accessToken");
const QString kPassword = QStringLiteral("cloud.password");
const QString kLegacyToken = QStringLiteral("lab.morvu.qivletconfig.cloud.accessToken");
const QString kLegacyPassword = QStringLiteral("lab.morvu.qivletconfig.cloud.password");
const QString kRemember = QStringLiteral("lab.morvu.qivletconfig.cloud.remember");
const QString kPhone = QStringLiteral("lab.morvu.qivletconfig.cloud.phone");
const QString kSessionOnly = QString::fromUtf8(CloudAccountManager::kSessionOnlyAlert);

// One run of the application: its defaults, its secret store and its account.
struct AppRun {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    // Lives as long as the AppRun, so items written in one run are still there after the next
    // start().
    FakeSecretBackend backend;
    // Has to be set before start(), which then builds the store with no backend at all.
    bool withoutSecretService = false;
    std::unique_ptr<SecretStore> secrets;
    RecordingCleanupSession cleanup;
    std::unique_ptr<CloudAccountManager> account;

    // Begins a new run on the same defaults and backend. The returned reference is good only until
    // the next call, which destroys that account.
    CloudAccountManager& start()
    {
        // The previous account was built on the previous store, so it has to go before the
        // assignment below destroys that store.
        account.reset();
        secrets = std::make_unique<SecretStore>(withoutSecretService ? nullptr : &backend, SecretKeys::preloaded());
        account = std::make_unique<CloudAccountManager>(*secrets, *defaults);
        // The account and its session are connected before the store starts, so the account is
        // already there when the secrets arrive, even if the backend answers during start().
        account->setCleanupSession(&cleanup);
        secrets->start();
        return *account;
    }
};

}  // namespace

// Covers three runs in a row on one AppRun: a start whose reads are held back, a start with a
// token and a start without one.
TEST(CloudAccountManager, StartRestoresTheLoginOnceTheSecretsAreRead)
{
    AppRun run;
    run.backend.items = {{kToken, "t-1"}, {kPassword, "pw"}};
    run.defaults->setBool(kRemember, true);
    run.defaults->setString(kPhone, "13800138000");
    // With the reads held, start() returns while the account is still waiting, which opens the gap
    // in which the early re-login is asked for.
    run.backend.hold();
    CloudAccountManager& account = run.start();
    EXPECT_FALSE(account.isStarted());
    EXPECT_FALSE(account.isLoggedIn());
    account.prepareForRelogin();  // waits for the start
    // Answers the held reads, so the start completes and the waiting re-login runs after it. Phone
    // and password are restored, yet the loaded token t-1 no longer counts as a login.
    run.backend.releaseAll();
    run.backend.hold(false);
    ASSERT_TRUE(account.isStarted());
    EXPECT_EQ(account.phone(), "13800138000");
    EXPECT_EQ(account.password(), "pw");
    EXPECT_TRUE(account.rememberPassword());
    EXPECT_FALSE(account.isLoggedIn()) << "the early re-login ran after the start";
    EXPECT_EQ(account.statusMessage(), "请输入账号密码重新登录。");

    // The re-login ended the first session, so the second run needs a token of its own to come up
    // signed in.
    run.backend.items.insert(kToken, "t-2");
    run.defaults->setBool(kRemember, false);
    CloudAccountManager& again = run.start();
    EXPECT_TRUE(again.isLoggedIn());
    EXPECT_EQ(again.statusMessage(), "已登录，等待刷新用户信息。");
    EXPECT_EQ(again.validUntilDisplay(), "账户正常");
    EXPECT_EQ(again.password(), "") << "not remembered";
    EXPECT_FALSE(again.alertMessage());

    run.backend.items.clear();
    CloudAccountManager& signedOut = run.start();
    EXPECT_FALSE(signedOut.isLoggedIn());
    EXPECT_EQ(signedOut.statusMessage(), "尚未登录。");
    EXPECT_EQ(signedOut.validUntilDisplay(), "");
    EXPECT_EQ(signedOut.sidebarTitle(), "Qivlet 用户");
}

// The phone is trimmed for the defaults and the profile but left as typed in the form. The
// password is never trimmed, since blanks can be part of it.
TEST(CloudAccountManager, ALoginStoresTheTokenAndTheFormAndSeedsTheProfile)
{
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember ? "remembered" : "not remembered");
        AppRun run;
        // An older password is already stored, so the pass that does not remember has to remove it
        // and not merely refrain from writing.
        run.backend.items = {{kPassword, "old"}};
        CloudAccountManager& account = run.start();
        account.setPhone(" 13800138000\n");
        account.setPassword(" pw ");
        account.setRememberPassword(remember);
        // The reply mixes spellings: user_id ends up as id and limitDaily as limit_daily. It holds
        // no phone, so the profile gets the trimmed one from the form.
        account.saveLogin("tok", json(R"({"token":"tok","user_id":"u1","limitDaily":50})"));
        EXPECT_TRUE(account.isLoggedIn());
        EXPECT_EQ(run.backend.items.value(kToken), "tok");
        EXPECT_EQ(run.backend.items.value(kPassword), remember ? " pw " : "");
        // value() gives an empty string for a missing item too, so only contains() tells a removed
        // password from one stored empty.
        EXPECT_EQ(run.backend.items.contains(kPassword), remember);
        EXPECT_EQ(run.defaults->string(kPhone), "13800138000");
        EXPECT_EQ(run.defaults->boolValue(kRemember), remember);
        EXPECT_EQ(account.phone(), " 13800138000\n") << "the form keeps its fields";
        EXPECT_EQ(account.password(), " pw ");
        ASSERT_TRUE(account.profile());
        EXPECT_EQ(account.profile()->value("phone"), QJsonValue("13800138000"));
        EXPECT_EQ(account.profile()->value("id"), QJsonValue("u1"));
        EXPECT_EQ(account.profile()->value("limit_daily"), QJsonValue(50));
        // The list also fixes the order: the clean-up session gets the token first and the profile
        // second.
        EXPECT_EQ(run.cleanup.calls, QStringList({"patchCloudToken", "setUserProfile"}));
        EXPECT_EQ(run.cleanup.token, "tok");
        EXPECT_EQ(run.cleanup.profile, *account.profile());
        EXPECT_FALSE(account.alertMessage());
    }
}

TEST(CloudAccountManager, LogoutClearsTheCleanUpCopyAndReloginKeepsIt)
{
    for (const bool relogin : {false, true}) {
        SCOPED_TRACE(relogin ? "prepareForRelogin" : "logout");
        AppRun run;
        CloudAccountManager& account = run.start();
        account.setPhone("13800138000");
        account.setPassword("pw");
        account.saveLogin("tok", json(R"({"phone":"13800138000"})"));
        account.applyProfile(json(R"({"phone":"13800138000","used_daily":3,"limit_daily":100})"));
        EXPECT_EQ(account.quotaText("daily"), "3 / 100");
        // Drops the calls made by the login and the profile, so that what follows counts only
        // those of the sign-out.
        run.cleanup.calls.clear();

        // Both ways drop the token and the profile and keep the form. They differ in the status
        // line and in the clean-up session, which logout() clears and prepareForRelogin() leaves
        // with its token.
        relogin ? account.prepareForRelogin() : account.logout();
        EXPECT_FALSE(account.isLoggedIn());
        EXPECT_FALSE(account.profile());
        EXPECT_FALSE(run.backend.items.contains(kToken));
        EXPECT_EQ(account.statusMessage(), relogin ? "请输入账号密码重新登录。" : "已退出登录。");
        EXPECT_EQ(account.phone(), "13800138000");
        EXPECT_EQ(account.password(), "pw");
        if (relogin) {
            EXPECT_TRUE(run.cleanup.calls.isEmpty());
            EXPECT_EQ(run.cleanup.token, "tok");
        } else {
            EXPECT_EQ(run.cleanup.calls, QStringList({"clearSessionKeepToggle"}));
            EXPECT_EQ(run.cleanup.token, "");
        }
        // Comes last because this start() destroys the account that the reference above names.
        EXPECT_FALSE(run.start().isLoggedIn()) << "the next run starts signed out";
    }
}

// Masking works on the digits alone: "+86 138-1234-5678" becomes 8613812345678, of which the first
// three and last four remain, 861****5678. Five digits are too few to mask and stand as they are.
// The initial is the last digit of the entered phone, even when the profile has another one:
// 13800000000 gives 0 beside a profile phone ending in 8. Without a digit it is Q.
TEST(CloudAccountManager, DisplayTexts)
{
    const struct {
        const char* name;
        QString phone;
        const char* profile;  // nullptr: none
        bool signedIn;
        QString masked, shown, title, initial;
    } cases[] = {
        {"eleven digits", "13812345678", nullptr, true, "138****5678", "138****5678", "138****5678", "8"},
        {"country code, blanks and hyphens", "+86 138-1234-5678", nullptr, true, "861****5678", "861****5678",
         "861****5678", "8"},
        {"fewer than seven digits", "12345", nullptr, true, "12345", "12345", "12345", "5"},
        {"signed in without any number", "", nullptr, true, "", "", "已登录", "Q"},
        {"signed out", "13812345678", nullptr, false, "138****5678", "138****5678", "Qivlet 用户", "8"},
        {"no digit in the phone", "abc", nullptr, false, "abc", "abc", "Qivlet 用户", "Q"},
        {"the profile's phone is shown masked", "13800000000", R"({"phone":"13912345678"})", true, "139****5678",
         "139****5678", "139****5678", "0"},
        {"a number as the profile's phone: the title masks the entered one, the line the profile's", "13800000000",
         R"({"phone":13912345678})", true, "138****0000", "139****5678", "138****0000", "0"},
        {"a short profile phone stands as it is", "13800000000", R"({"phone":"10086"})", true, "10086", "10086", "10086",
         "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun run;
        // The token must be in the backend before the start, which is when the account decides
        // whether it is signed in.
        if (c.signedIn)
            run.backend.items = {{kToken, "tok"}};
        CloudAccountManager& account = run.start();
        account.setPhone(c.phone);
        if (c.profile)
            account.applyProfile(json(c.profile));
        ASSERT_EQ(account.isLoggedIn(), c.signedIn);
        EXPECT_EQ(account.maskedPhoneDisplay(), c.masked);
        EXPECT_EQ(account.phoneDisplay(), c.shown);
        EXPECT_EQ(account.sidebarTitle(), c.title);
        EXPECT_EQ(account.avatarInitial(), c.initial);
    }
}

// A limit of zero or less reads as unlimited, and with nothing used either the text is the same as
// without a profile. Fractions are cut, so 4.9 shows as 4. Strings may carry a plus sign, so "+10"
// is 10, but the leading blank in " 7" makes it no number and the limit counts as missing.
TEST(CloudAccountManager, QuotaAndValidityTexts)
{
    AppRun run;
    run.backend.items = {{kToken, "opaque"}};
    CloudAccountManager& account = run.start();
    EXPECT_EQ(account.quotaText("daily"), "暂无") << "no profile";
    const struct {
        const char* profile;
        const char* period;
        QString expected;
    } cases[] = {
        {R"({"used_daily":3,"limit_daily":100})", "daily", "3 / 100"},
        {R"({"used_weekly":5,"limit_weekly":0})", "weekly", "已用 5 · 无上限"},
        {R"({"used_monthly":0,"limit_monthly":0})", "monthly", "暂无"},
        {R"({"used_daily":"+7","limit_daily":" 7"})", "daily", "已用 7 · 无上限"},
        {R"({"used_daily":4.9,"limit_daily":"+10"})", "daily", "4 / 10"},
        {R"({"usedDaily":2,"limitDaily":-1})", "daily", "已用 2 · 无上限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        account.applyProfile(json(c.profile));
        EXPECT_EQ(account.quotaText(c.period), c.expected);
    }
    // The last profile of the table has no validity date, which reads differently from having no
    // profile at all.
    EXPECT_EQ(account.validUntilDisplay(), "有效期：无");
    account.applyProfile(json(R"({"token_valid_until":"2026-01-01 00:00:00"})"));
    EXPECT_EQ(account.validUntilDisplay(), "有效期至 2026-01-01 00:00:00");
}

TEST(CloudAccountManager, SecretsLeftInTheUserDefaultsMoveOnlyOnceStored)
{
    const struct {
        const char* name;
        // Stores a token only. In that row the old password is still moved, while the old token is
        // dropped in favour of the stored one.
        bool alreadyStored;
        bool writeFails;
        bool noService;
        QString token;         // what the run signs in with
        bool legacyRemains;    // in the user defaults afterwards
        QString storedItem;    // in the secret service afterwards
    } cases[] = {
        {"moved", false, false, false, "legacy", false, "legacy"},
        {"an item already stored wins", true, false, false, "stored", false, "stored"},
        {"the write fails: it stays and serves the run", false, true, false, "legacy", true, ""},
        {"no secret service: it stays and serves the run", false, false, true, "legacy", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun run;
        run.defaults->setString(kLegacyToken, "legacy");
        run.defaults->setString(kLegacyPassword, "legacy-pw");
        run.defaults->setBool(kRemember, true);
        if (c.alreadyStored)
            run.backend.items = {{kToken, "stored"}};
        run.backend.failWrites = c.writeFails;
        run.withoutSecretService = c.noService;
        CloudAccountManager& account = run.start();
        EXPECT_TRUE(account.isLoggedIn());
        EXPECT_EQ(account.accessToken(), c.token);
        EXPECT_EQ(account.password(), "legacy-pw");
        // An old entry leaves the defaults only when the store holds the item. If it went earlier,
        // a failed write would lose the login for good.
        EXPECT_EQ(run.defaults->contains(kLegacyToken), c.legacyRemains);
        EXPECT_EQ(run.defaults->contains(kLegacyPassword), c.legacyRemains);
        EXPECT_EQ(run.backend.items.value(kToken), c.storedItem);
        EXPECT_FALSE(account.alertMessage()) << "the start raises no alert";

        // Also covers the rows where the move failed and the old token is still in the defaults;
        // left there, it would sign the next run in again.
        account.logout();
        EXPECT_FALSE(run.defaults->contains(kLegacyToken)) << "a sign-out is never undone by the old entry";
    }
}

TEST(CloudAccountManager, WithoutTheSecretServiceALoginLastsTheRunAndSaysSo)
{
    for (const bool writeFails : {false, true}) {
        SCOPED_TRACE(writeFails ? "the token write fails" : "no secret service");
        AppRun run;
        // One fault per pass: either there is no service, or there is one that refuses writes.
        run.withoutSecretService = !writeFails;
        run.backend.failWrites = writeFails;
        CloudAccountManager& account = run.start();
        account.setPhone("13800138000");
        account.setPassword("pw");
        account.setRememberPassword(true);
        account.saveLogin("tok", json("{}"));
        EXPECT_TRUE(account.isLoggedIn());
        EXPECT_EQ(account.accessToken(), "tok") << "kept in memory for the run";
        EXPECT_EQ(account.alertMessage(), kSessionOnly);
        // The password was to be remembered, but unlike the token it is not kept in the store's
        // memory either.
        EXPECT_EQ(run.secrets->value(kPassword), "") << "no password is remembered";
        EXPECT_FALSE(run.backend.items.contains(kPassword));

        // Dismisses the first alert, so an alert after the second login could only be a new one.
        account.setAlertMessage(std::nullopt);
        account.saveLogin("tok2", json("{}"));
        EXPECT_FALSE(account.alertMessage()) << "said once per run";
        EXPECT_EQ(account.accessToken(), "tok2");
        const QByteArray defaultsFile = run.home.read("defaults.json");
        // The search for tok also finds tok2, so one check covers both logins. The password is
        // searched with its quotes, as a whole JSON string.
        EXPECT_FALSE(defaultsFile.contains("tok")) << defaultsFile.constData();
        EXPECT_FALSE(defaultsFile.contains("\"pw\""));
    }
}
