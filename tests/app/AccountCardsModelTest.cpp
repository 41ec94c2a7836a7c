/*
 * Drives the account page's model through sign-in, refusals, account switching and the clean-up
 * switch, and compares what its cards, lines and alerts show. A test builds the fixture first and
 * the card helper on top of it, since the model takes the fixture's account, clean-up client and
 * scheduler. Login and profile requests stay open at the stub until releaseSilent() answers them,
 * so a test waits with requested(), looks at the busy state and then releases the answer. Two free
 * functions flatten the model's variant lists to one string, so that a whole list is compared at
 * once.
 */
#include "../cloud/RecordingCleanupSession.h"
#include "AccountPageFixture.h"

#include "app/usercenter/QivletUserCenterContentModel.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {

const QByteArray kRegister = "/prod-api/api/v1/auth/register";

// The stacked account page over the fixture, with the account's status lines as they come.
struct Cards {
    // Must stay above the model, whose initialiser reads it; the fixture has to outlive this
    // helper.
    AccountPageFixture& f;
    QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};
    QStringList statuses;

    explicit Cards(AccountPageFixture& fixture) : f(fixture)
    {
        // The lambda holds this object's address, so a Cards must stay where it was built.
        QObject::connect(&model, &QivletUserCenterContentModel::statusMessageChanged, &model,
                         [this] { statuses << model.statusMessage(); });
    }
    QStringList cardIds() const
    {
        QStringList ids;
        for (const QVariant& card : model.cards())
            ids << card.toMap().value("card").toString();
        return ids;
    }
    // Needs at least one recorded request, so callers wait with requested() first.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(f.server.requests().last().body).object(); }
    // An alert that is not set reads "(none)", which keeps it apart from one that is set but
    // empty.
    QString alert() const { return f.account->alertMessage().value_or("(none)"); }
};

// Joins label and value of each metric, as in "每日 3 / 100 | 每周 暂无".
QString metrics(const QivletUserCenterContentModel& model)
{
    QStringList out;
    for (const QVariant& metric : model.quotaMetrics())
        out << metric.toMap().value("label").toString() + " " + metric.toMap().value("value").toString();
    return out.join(" | ");
}

// Joins kind and text of each line, as in "status:… | quota:…"; an empty list gives an empty
// string.
QString lines(const QVariantList& list)
{
    QStringList out;
    for (const QVariant& line : list)
        out << line.toMap().value("kind").toString() + ":" + line.toMap().value("text").toString();
    return out.join(" | ");
}

}  // namespace

TEST(AccountCards, SigningInFromTheCardEndsWithTheRefreshedProfileInItsPlace)
{
    AccountPageFixture f;
    Cards cards(f);
    ASSERT_EQ(cards.cardIds(), (QStringList{"hero", "login", "qivType"}));
    // The blanks stay in the form as typed and are cut only from the phone in the request body
    // below.
    cards.model.setPhone(" 13800138000 ");
    cards.model.setPassword("pw");
    cards.model.setRememberPassword(true);
    EXPECT_EQ(f.account->phone(), " 13800138000 ") << "the form is the account's";
    EXPECT_TRUE(f.account->rememberPassword());

    cards.model.login();
    ASSERT_TRUE(f.requested(AccountPageFixture::kLogin, 1));
    EXPECT_EQ(cards.lastBody(), (QJsonObject{{"phone", "13800138000"}, {"password", "pw"}}));
    EXPECT_TRUE(cards.model.isBusy());
    // The token in this answer makes the account ask for the profile by itself, so a second
    // request has to be waited for and released before the account settles.
    f.server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"access_token":"t-9"}})"));
    ASSERT_TRUE(f.requested(AccountPageFixture::kMe, 1));
    f.server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"phone":"13912345678","limit_daily":100,"used_daily":3}})"));
    ASSERT_TRUE(f.settled());

    EXPECT_EQ(cards.statuses, (QStringList{"正在请求云端账号…", "登录成功。", "正在刷新用户信息…", "用户信息已刷新。"}));
    EXPECT_EQ(cards.cardIds(), (QStringList{"hero", "profile", "qivType", "billing", "coupon"}));
    // The title comes from the profile's 13912345678, not from the typed 13800138000, and keeps
    // the first three and last four digits. The answer has only daily figures, so week and month
    // read 暂无.
    EXPECT_EQ(cards.model.profileTitle(), "139****5678") << "never the full number";
    EXPECT_EQ(metrics(cards.model), "每日 3 / 100 | 每周 暂无 | 每月 暂无");
    EXPECT_EQ(cards.alert(), "(none)");
}

TEST(AccountCards, AnEmptyPhoneOrPasswordIsRefusedBeforeAnyRequestABlankPasswordIsSentAsTyped)
{
    const struct {
        const char* phone;
        const char* password;
    } refused[] = {{"", "pw"}, {" \t\n", "pw"}, {"13800138000", ""}, {"", ""}};
    for (const auto& c : refused) {
        // The button and the return key must refuse alike, and each pair gets a fresh fixture so
        // that no alert or request is carried over.
        for (const bool byReturnKey : {false, true}) {
            AccountPageFixture f;
            Cards cards(f);
            cards.model.setPhone(c.phone);
            cards.model.setPassword(c.password);
            byReturnKey ? cards.model.submitPassword() : cards.model.login();
            // Lets pending events run before the check that the stub received nothing.
            QCoreApplication::processEvents();
            EXPECT_EQ(cards.alert(), "请输入手机号和密码。") << c.phone << "/" << c.password;
            EXPECT_TRUE(f.server.requests().isEmpty());
            EXPECT_FALSE(cards.model.isBusy());
        }
    }

    AccountPageFixture f;
    Cards cards(f);
    cards.model.setPhone("13800138000");
    // Only the phone is judged after trimming: " \t\n" is refused above as empty, while two spaces
    // count as a password and reach the server unchanged.
    cards.model.setPassword("  ");
    cards.model.registerAccount();
    ASSERT_TRUE(f.requested(kRegister, 1));
    EXPECT_EQ(cards.lastBody().value("password"), "  ");
}

TEST(AccountCards, ReturnInThePhoneMovesOnReturnInThePasswordSignsInButNotWhileARequestRuns)
{
    AccountPageFixture f;
    Cards cards(f);
    cards.model.submitPhone();
    EXPECT_EQ(cards.model.focusedLoginField(), "password");
    EXPECT_EQ(cards.alert(), "(none)") << "the phone's return key checks nothing";

    cards.model.setPhone("13800138000");
    cards.model.setPassword("pw");
    cards.model.submitPassword();
    ASSERT_TRUE(f.requested(AccountPageFixture::kLogin, 1));
    EXPECT_EQ(cards.lastBody(), (QJsonObject{{"phone", "13800138000"}, {"password", "pw"}}));
    ASSERT_TRUE(cards.model.isBusy());
    // The first login is still unanswered here, so this second return must be dropped, not queued.
    cards.model.submitPassword();
    // Moves the manual clock on and runs events, so that a login sent with a delay would show in
    // the count.
    f.scheduler.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.server.countFor(AccountPageFixture::kLogin), 1) << "the login button is disabled meanwhile; so is return";
}

TEST(AccountCards, TheProfileLinesFallBackWhenTheAccountHasNothingToShow)
{
    // The rows fix how odd figures read: a limit of 0 shows only the use and "no limit", the
    // strings "2000" and "+12" count as numbers, and -1, "many" or a missing value give 暂无. A
    // title falls back from the profile's phone to the typed one and then to 已登录; "12345" is too
    // short to be masked.
    const struct {
        const char* name;
        const char* typedPhone;
        std::optional<QJsonObject> profile;
        const char* title;
        const char* subtitle;
        const char* metrics;
    } cases[] = {
        {"full profile", "13800138000",
         QJsonObject{{"phone", "13912345678"}, {"token_valid_until", "2026-12-31 23:59"}, {"limit_daily", 100},
                     {"used_daily", 3}, {"limit_weekly", 0}, {"used_weekly", 5}, {"limit_monthly", "2000"},
                     {"used_monthly", "+12"}},
         "139****5678", "有效期至 2026-12-31 23:59", "每日 3 / 100 | 每周 已用 5 · 无上限 | 每月 12 / 2000"},
        {"no phone in the profile", "13800138000", QJsonObject{{"limit_daily", -1}, {"used_daily", "many"}},
         "138****8000", "有效期：无", "每日 暂无 | 每周 暂无 | 每月 暂无"},
        {"a short number as typed", "12345", QJsonObject{}, "12345", "有效期：无", "每日 暂无 | 每周 暂无 | 每月 暂无"},
        {"signed in, no profile yet", "13800138000", std::nullopt, "138****8000", "账户正常",
         "每日 暂无 | 每周 暂无 | 每月 暂无"},
        {"nothing to show", "", std::nullopt, "已登录", "账户正常", "每日 暂无 | 每周 暂无 | 每月 暂无"},
    };
    for (const auto& c : cases) {
        AccountPageFixture f(true);
        Cards cards(f);
        ASSERT_TRUE(f.account->isLoggedIn());
        // Replaces the phone number the signed-in fixture stored, so that the title can fall back
        // only to this case's number.
        f.account->setPhone(c.typedPhone);
        // No profile and an empty one differ: without one the subtitle is 账户正常, with an empty one
        // it says there is no expiry date.
        if (c.profile)
            f.account->applyProfile(*c.profile);
        EXPECT_EQ(cards.model.profileTitle(), c.title) << c.name;
        EXPECT_EQ(cards.model.profileSubtitle(), c.subtitle) << c.name;
        EXPECT_EQ(metrics(cards.model), c.metrics) << c.name;
    }
}

TEST(AccountCards, SwitchingAccountsKeepsTheFormAndTheCleanupSessionAndFocusesThePhone)
{
    AccountPageFixture f(true);
    RecordingCleanupSession cleanup;
    f.account->setCleanupSession(&cleanup);
    Cards cards(f);
    f.account->applyProfile(QJsonObject{{"phone", "13800138000"}});
    f.account->setPassword("pw");
    f.account->setRememberPassword(true);
    // The phone field was named before, in an earlier sign-in of this showing.
    cards.model.setFocusedLoginField("phone");
    // Drops the calls made during set-up, so that only those of switchAccount() are compared.
    cleanup.calls.clear();
    // The field already has this value, so the signal has to come although the name does not
    // change.
    QSignalSpy focus(&cards.model, &QivletUserCenterContentModel::focusedLoginFieldChanged);

    cards.model.switchAccount();
    EXPECT_FALSE(cards.model.isLoggedIn());
    EXPECT_EQ(cards.cardIds(), (QStringList{"hero", "login", "qivType"}));
    EXPECT_EQ(cards.model.phone(), "13800138000");
    EXPECT_EQ(cards.model.password(), "pw");
    EXPECT_TRUE(cards.model.rememberPassword());
    EXPECT_EQ(cards.model.statusMessage(), "请输入账号密码重新登录。");
    EXPECT_EQ(cards.model.focusedLoginField(), "phone");
    EXPECT_EQ(focus.count(), 1) << "the new phone field is asked to take the focus";
    EXPECT_EQ(cleanup.calls, QStringList()) << "the clean-up keeps its token until the next login";
    // This is the access token the signed-in fixture stored, handed on to the session.
    EXPECT_EQ(cleanup.token, "t-1");

    // Signing out, by contrast, clears the clean-up's copy.
    f.account->applyProfile(QJsonObject{{"phone", "13800138000"}});
    cleanup.calls.clear();
    cards.model.logout();
    EXPECT_EQ(cleanup.calls, QStringList{"clearSessionKeepToggle"});
    EXPECT_EQ(cards.model.statusMessage(), "已退出登录。");
}

TEST(AccountCards, TheCleanupSwitchIsRefusedOnlyWhenTurnedOnSignedOut)
{
    // Signed out, the switch may still be turned off; only turning it on raises the alert and
    // leaves it off.
    const struct {
        bool signedIn;
        bool wasOn;
        bool turnTo;
        const char* alert;
        bool isOn;
    } cases[] = {
        {false, false, true, "请先登录后再开启 QivType 云端整理。", false},
        {false, true, false, "(none)", false},
        {true, false, true, "(none)", true},
        {true, true, false, "(none)", false},
    };
    for (const auto& c : cases) {
        AccountPageFixture f(c.signedIn);
        f.writeConfig({{"typeless_enabled", c.wasOn}});
        // The fixture built the client before this file was written, so the client has to read it
        // again.
        f.optimizer->reload();
        Cards cards(f);
        // Both spies start after the set-up, so they count only what setCleanupEnabled() causes.
        QSignalSpy calls(f.optimizer.get(), &QivTypeTextOptimizer::isEnabledChanged);
        QSignalSpy shown(&cards.model, &QivletUserCenterContentModel::cleanupChanged);

        cards.model.setCleanupEnabled(c.turnTo);
        const std::string name = std::string(c.signedIn ? "signed in" : "signed out") + (c.turnTo ? " on" : " off");
        EXPECT_EQ(cards.alert(), c.alert) << name;
        EXPECT_EQ(cards.model.cleanupEnabled(), c.isOn) << name;
        EXPECT_EQ(f.optimizer->loadConfigObject().value("typeless_enabled").toBool(), c.isOn) << name;
        // The client signals exactly when its state changes: a refused off to on stays off and is
        // silent, while on to off is not.
        EXPECT_EQ(calls.isEmpty(), c.wasOn == c.isOn) << name;
        // Holds for the refused case too: a control that has already flipped on the click needs
        // the signal to go back.
        EXPECT_GE(shown.count(), 1) << name << ": the switch is told to show the client's state again";
    }
}

TEST(AccountCards, TheCleanupLinesAreTheClientsNonEmptyOnesSignedInAndTheHintSignedOut)
{
    // Empty texts give no line, and signed out there are none at all. A failure gets its own line
    // only when the status does not already say the same, as the third row shows.
    const struct {
        bool signedIn;
        const char* status;
        const char* quota;
        const char* lines;
        const char* lastFailure = "";
    } cases[] = {
        {true, "QivType 未启用。", "日 3/100", "status:QivType 未启用。 | quota:日 3/100"},
        // What happened to the last clean-up stays beside the state line derived again.
        {true, "QivType 已开启，语音结果会先经云端整理。", "",
         "status:QivType 已开启，语音结果会先经云端整理。 | failure:最近一次整理没有成功：QivType 证书未通过验证，已拒绝连接，已写入原始转写。",
         "QivType 证书未通过验证，已拒绝连接，已写入原始转写。"},
        {true, "QivType 6 秒内没有回应，已写入原始转写。", "", "status:QivType 6 秒内没有回应，已写入原始转写。",
         "QivType 6 秒内没有回应，已写入原始转写。"},
        {true, "", "日 3/100", "quota:日 3/100"},
        {true, "QivType 未启用。", "", "status:QivType 未启用。"},
        {true, "", "", ""},
        {false, "QivType 未启用。", "日 3/100", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(QivletUserCenterContentModel::cleanupLinesFor(c.signedIn, c.status, c.quota, c.lastFailure)),
                  c.lines)
            << c.status << "/" << c.quota;

    AccountPageFixture f;
    Cards cards(f);
    EXPECT_EQ(cards.model.cleanupSubtitle(), "登录后可开启云端整理。");
    EXPECT_EQ(lines(cards.model.cleanupLines()), "");
    // Applying a profile is enough to sign this account in, and that alone must announce new
    // clean-up lines.
    QSignalSpy changed(&cards.model, &QivletUserCenterContentModel::cleanupChanged);
    f.account->applyProfile(QJsonObject{{"phone", "13800138000"}});
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(cards.model.cleanupSubtitle(), "转写完成后经云端整理再粘贴；失败时回退原文。");
    // The live lines are compared with the client's own texts, which keeps the test independent of
    // their wording.
    EXPECT_EQ(lines(cards.model.cleanupLines()),
              "status:" + f.optimizer->statusMessage() + " | quota:" + f.optimizer->lastQuotaSummary());
}
