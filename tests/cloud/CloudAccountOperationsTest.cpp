/*
 * Runs the account's network operations against a local stub server: login, profile refresh,
 * coupon, and payment orders with their polling. AccountRun points the cloud base URL at the
 * server, gives the account a manual clock and records its status lines and busy changes. A test
 * sets the answers first, starts an operation, waits with requested() until the server has seen
 * the request, and then with settled() until the account is idle again. OrderRun adds a signed-in
 * account with an open order, whose polls happen only when the test advances the clock.
 */
#include "support/CloudBaseOverride.h"
#include "RecordingCleanupSession.h"

#include "cloud/CloudAccountManager.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeSecretBackend.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "support/StubHttpServer.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {

// Paths as the server receives them. The /prod-api part comes from the base URL set in AccountRun,
// so the two have to change together.
const QByteArray kLogin = "/prod-api/api/v1/auth/login";
const QByteArray kMe = "/prod-api/api/v1/auth/users/me";
const QByteArray kRedeem = "/prod-api/api/v1/coupon/redeem";
const QByteArray kOrder = "/prod-api/api/v1/payment/wechat/native";
const QByteArray kOrderStatus = "/prod-api/api/v1/payment/wechat/order-status";
const QByteArray kProfileReply = R"({"code":0,"data":{"phone":"13800138000","used_daily":3}})";

// The account of one run against a stub service, on a manual clock.
struct AccountRun {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    FakeSecretBackend backend;
    SecretStore secrets{&backend, SecretKeys::preloaded()};
    ManualScheduler scheduler;
    StubHttpServer server;
    // Needs the server's address, so it is declared after the server, and it is in place before
    // the account is built.
    CloudBaseOverride base{server.baseUrl() + QStringLiteral("/prod-api")};
    RecordingCleanupSession cleanup;
    // Takes the manual scheduler, so timed work such as polling waits until a test advances the
    // clock.
    CloudAccountManager account{secrets, *defaults, scheduler};
    QStringList statuses;
    QList<bool> busy;

    AccountRun()
    {
        account.setCleanupSession(&cleanup);
        secrets.start();
        // Connected after the store has started, so the lists hold only what a test's own
        // operations cause.
        QObject::connect(&account, &CloudAccountManager::statusMessageChanged,
                         [this] { statuses << account.statusMessage(); });
        QObject::connect(&account, &CloudAccountManager::isBusyChanged, [this] { busy << account.isBusy(); });
    }

    // Signs in without any request, by writing the token to the store and applying a small
    // profile. The first request the server sees is therefore the one under test.
    void signIn(const QString& token = QStringLiteral("t-1"))
    {
        secrets.setValue(SecretKeys::cloudAccessToken(), token);
        account.applyProfile(QJsonObject{{"phone", "13800138000"}});
    }
    QString alert() const { return account.alertMessage().value_or(QString()); }
    // True at once when the account is idle, so the tests wait with requested() beforehand.
    bool settled() { return waitForEvents([this] { return !account.isBusy(); }, 10s); }
    // Waits for the exact number of requests to this path since the server began. A second request
    // of the same kind is awaited with 2, not with 1.
    bool requested(const QByteArray& path, int count)
    {
        return waitForEvents([&] { return server.countFor(path) == count; }, 10s);
    }
};

}  // namespace

TEST(CloudAccountLogin, SendsTheTrimmedPhoneAndStepsThroughItsStatusLines)
{
    AccountRun run;
    // Lenient reading is part of the test: the success code comes as the string "200" and the
    // token as a number, which has to become the text 12345.
    run.server.answer(kLogin, Answer::json(200, R"({"code":"200","data":{"token":12345}})"));
    // Leaves the profile request open, so the state between the end of the login and the end of
    // the refresh can be looked at.
    run.server.answer(kMe, Answer::silent());
    run.account.setPhone(QStringLiteral(" 13800138000\n"));
    run.account.setPassword(QStringLiteral(" pw "));

    run.account.login();
    ASSERT_TRUE(run.requested(kMe, 1));
    // Lets events still queued from the login run, so a wrong early end of the busy state would
    // show in the check below.
    QCoreApplication::processEvents();
    // The login's own end has passed; the refresh it started still holds the account busy.
    EXPECT_TRUE(run.account.isBusy());
    EXPECT_TRUE(run.account.isLoggedIn());
    EXPECT_EQ(run.account.accessToken(), QStringLiteral("12345"));
    EXPECT_EQ(run.server.requests()[1].header("Authorization"), "Bearer 12345");

    run.server.releaseSilent(Answer::json(200, kProfileReply));
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(run.statuses, (QStringList{"正在请求云端账号…", "登录成功。", "正在刷新用户信息…", "用户信息已刷新。"}));
    // Just one change each way: the refresh takes over before the login lets go, so the account
    // does not look idle in between.
    EXPECT_EQ(run.busy, (QList<bool>{true, false}));
    const StubHttpServer::Request& login = run.server.requests()[0];
    EXPECT_EQ(QJsonDocument::fromJson(login.body).object(),
              (QJsonObject{{"phone", "13800138000"}, {"password", " pw "}}));
    EXPECT_FALSE(login.hasHeader("Authorization"));
    EXPECT_EQ(run.account.profile()->value("used_daily").toInt(), 3);
    EXPECT_EQ(run.cleanup.token, QStringLiteral("12345"));
}

// The alert takes the first text that is not blank: msg, then message, as the row with a blank msg
// shows, or error. With none it falls back to a general text, which names the HTTP status if that
// was the failure. A success code without a token is a failure too.
TEST(CloudAccountLogin, EveryFailureShowsItsTextAndStoresNothing)
{
    const QString unreachable = QStringLiteral("云端连接失败：当前网络无法访问 QivType 服务，请检查网络后重试。");
    const struct {
        Answer answer;
        QString alert;
    } cases[] = {
        {Answer::json(200, R"({"code":0})"), QStringLiteral("云端未返回 access_token。")},
        {Answer::json(200, R"({"code":1001,"msg":" "})"), QStringLiteral("登录失败。")},
        {Answer::json(200, R"({"code":1001,"msg":" ","message":"密码错误"})"), QStringLiteral("密码错误")},
        {Answer::json(500, R"({"error":"boom"})"), QStringLiteral("boom")},
        {Answer::json(401, R"({})"), QStringLiteral("请求失败（HTTP 401）。")},
        {Answer::close(), unreachable},
    };
    for (const auto& c : cases) {
        AccountRun run;
        run.server.answer(kLogin, c.answer);
        run.account.setPhone(QStringLiteral("13800138000"));
        run.account.setPassword(QStringLiteral("pw"));
        run.account.login();
        ASSERT_TRUE(run.requested(kLogin, 1));
        ASSERT_TRUE(run.settled());
        EXPECT_EQ(run.alert(), c.alert);
        EXPECT_EQ(run.account.statusMessage(), QStringLiteral("账号请求失败。")) << c.alert.toStdString();
        EXPECT_FALSE(run.account.isLoggedIn());
        EXPECT_TRUE(run.account.accessToken().isEmpty());
        // The profile is requested only after a login that succeeded.
        EXPECT_EQ(run.server.countFor(kMe), 0);
    }
}

// The phone is judged after trimming, so "  \n" counts as empty.
TEST(CloudAccountLogin, AnEmptyFieldSendsNothing)
{
    for (const auto& [phone, password] : {std::pair{"  \n", "pw"}, std::pair{"13800138000", ""}}) {
        AccountRun run;
        run.account.setPhone(QString::fromUtf8(phone));
        run.account.setPassword(QString::fromUtf8(password));
        run.account.registerAccount();
        EXPECT_EQ(run.alert(), QStringLiteral("请输入手机号和密码。"));
        EXPECT_FALSE(run.account.isBusy());
        // Nothing signals that a request was not sent, so the test gives a stray one 100 ms of
        // real time to turn up.
        EXPECT_FALSE(waitUntil([&] { return !run.server.requests().isEmpty(); }, 100ms));
    }
}

// The HTTP status decides, not the code in the body: a 200 reply with code 401 only fails the
// refresh. A real 401 signs out when alerts are on; a refresh without alerts keeps the login and
// says nothing but a status line.
TEST(CloudAccountProfile, OnlyAnHttp401WithAlertsSignsOut)
{
    const struct {
        bool showAlert;
        Answer answer;
        bool staysSignedIn;
        QString status;
        QString alert;
    } cases[] = {
        {true, Answer::json(401, R"({"msg":"登录已过期"})"), false, QStringLiteral("已退出登录。"),
         QStringLiteral("登录已过期")},
        {false, Answer::json(401, R"({"msg":"登录已过期"})"), true, QStringLiteral("已登录，用户信息稍后可刷新。"), {}},
        {true, Answer::json(200, R"({"code":401,"msg":"未授权"})"), true, QStringLiteral("刷新失败。"),
         QStringLiteral("未授权")},
        {true, Answer::json(503, R"({})"), true, QStringLiteral("刷新失败。"), QStringLiteral("请求失败（HTTP 503）。")},
    };
    for (const auto& c : cases) {
        AccountRun run;
        run.signIn();
        run.server.answer(kMe, c.answer);
        run.account.refreshProfile(c.showAlert);
        ASSERT_TRUE(run.requested(kMe, 1));
        ASSERT_TRUE(run.settled());
        EXPECT_EQ(run.account.isLoggedIn(), c.staysSignedIn) << c.status.toStdString();
        EXPECT_EQ(run.account.statusMessage(), c.status);
        EXPECT_EQ(run.alert(), c.alert);
    }

    // Without a token there is nothing to send, and the refresh ends in the signed-out state
    // directly.
    AccountRun noToken;
    noToken.account.refreshProfile(true);
    EXPECT_EQ(noToken.account.statusMessage(), QStringLiteral("已退出登录。"));
    EXPECT_TRUE(noToken.server.requests().isEmpty());
}

// The sign-out happens while the profile request is open. The reply that follows is a valid one,
// so only its belonging to the ended session can keep its profile from being applied.
TEST(CloudAccountProfile, ALateReplyOfAnEarlierSessionIsDropped)
{
    AccountRun run;
    run.signIn();
    run.server.answer(kMe, Answer::silent());
    run.account.refreshProfile(true);
    ASSERT_TRUE(run.requested(kMe, 1));
    run.account.logout();
    run.server.releaseSilent(Answer::json(200, kProfileReply));
    ASSERT_TRUE(run.settled());
    EXPECT_FALSE(run.account.isLoggedIn());
    EXPECT_FALSE(run.account.hasProfile());
    EXPECT_EQ(run.account.statusMessage(), QStringLiteral("已退出登录。"));
}

TEST(CloudAccountCoupon, RedeemsTheTrimmedCode)
{
    AccountRun run;
    run.account.setCouponCode(QStringLiteral("   "));
    // Nobody is signed in yet, and still the blank code is what gets reported.
    run.account.redeemCoupon();
    EXPECT_EQ(run.alert(), QStringLiteral("请输入兑换码。"));

    run.signIn();
    run.server.answer(kRedeem, Answer::json(200, R"({"code":0,"data":{"phone":"13800138000","limit_daily":50}})"));
    // The code is sent without its blanks. Success clears the field, whereas the refused code
    // further down stays, so it can be corrected.
    run.account.setCouponCode(QStringLiteral("  FREE-1 "));
    run.account.redeemCoupon();
    ASSERT_TRUE(run.requested(kRedeem, 1));
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(QJsonDocument::fromJson(run.server.requests()[0].body).object(), (QJsonObject{{"code", "FREE-1"}}));
    EXPECT_EQ(run.server.requests()[0].header("Authorization"), "Bearer t-1");
    EXPECT_TRUE(run.account.couponCode().isEmpty());
    EXPECT_EQ(run.account.profile()->value("limit_daily").toInt(), 50);
    EXPECT_EQ(run.account.statusMessage(), QStringLiteral("兑换成功。"));
    EXPECT_EQ(run.alert(), QStringLiteral("免费券已生效。"));

    // An empty msg brings up the fallback text. Alert and status line differ here by the final
    // full stop.
    run.server.answer(kRedeem, Answer::json(200, R"({"code":3,"msg":""})"));
    run.account.setCouponCode(QStringLiteral("USED"));
    run.account.redeemCoupon();
    ASSERT_TRUE(run.requested(kRedeem, 2));
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(run.alert(), QStringLiteral("兑换失败"));
    EXPECT_EQ(run.account.statusMessage(), QStringLiteral("兑换失败。"));
    EXPECT_EQ(run.account.couponCode(), QStringLiteral("USED"));
}

// Prices are in fen, a hundredth of a yuan, so 1990 gives 19.90. Numbers in strings count as well,
// while zero, negative values and text fall back to the built-in price. The quarterly and yearly
// plans are never in the policy here and keep their built-in prices in each row.
TEST(CloudAccountPayment, PricesComeFromThePolicyWhenPositive)
{
    const struct {
        const char* prices;  // the profile's recharge_prices_fen, nullptr: no policy
        const char* monthly;
    } cases[] = {
        {R"({"monthly":1990})", "19.90 元"}, {R"({"monthly":"1500"})", "15.00 元"}, {R"({"monthly":0})", "1.00 元"},
        {R"({"monthly":-5})", "1.00 元"},    {R"({"monthly":"abc"})", "1.00 元"},  {nullptr, "1.00 元"},
    };
    for (const auto& c : cases) {
        AccountRun run;
        QJsonObject profile{{"phone", "1"}};
        if (c.prices)
            profile.insert("policy", QJsonObject{{"recharge_prices_fen", QJsonDocument::fromJson(c.prices).object()}});
        run.account.applyProfile(profile);
        EXPECT_EQ(run.account.priceText(CloudRechargePlan::monthly), QString::fromUtf8(c.monthly)) << c.monthly;
        EXPECT_EQ(run.account.priceText(QStringLiteral("quarterly")), QStringLiteral("2.70 元"));
        EXPECT_EQ(run.account.priceText(CloudRechargePlan::yearly), QStringLiteral("9.99 元"));
    }
}

// Both spellings of the reply's keys are accepted, and an amount of zero is passed over: with
// amount_fen 0 and amountFen 990 the order costs 990. An order needs a number and a link, and the
// last two rows each lack one of them.
TEST(CloudAccountPayment, CreatesAnOrderFromEitherSpellingOfTheReply)
{
    const struct {
        const char* data;
        std::optional<CloudPaymentOrder> order;
        const char* alert;
    } cases[] = {
        {R"({"codeUrl":"weixin://pay/1","outTradeNo":"N1","amount_fen":100})",
         CloudPaymentOrder{CloudRechargePlan::quarterly, 100, "N1", "weixin://pay/1", "", "pending"}, nullptr},
        {R"({"mweb_url":"https://h5.example/pay","out_trade_no":"N2","amount_fen":0,"amountFen":990})",
         CloudPaymentOrder{CloudRechargePlan::quarterly, 990, "N2", "", "https://h5.example/pay", "pending"}, nullptr},
        {R"({"code_url":"weixin://pay/3","h5_url":"https://h5"})", std::nullopt,
         "云端未返回订单号，无法查询支付状态。"},
        {R"({"out_trade_no":"N4"})", std::nullopt, "云端未返回可支付链接。"},
    };
    for (const auto& c : cases) {
        AccountRun run;
        run.signIn();
        run.server.answer(kOrder, Answer::json(200, QByteArray(R"({"code":0,"data":)") + c.data + "}"));
        run.server.answer(kOrderStatus, Answer::json(200, R"({"code":0,"data":{"status":"NOTPAY"}})"));
        // The clock is not advanced after this, so no poll runs and the order can be compared in
        // its first state, pending.
        run.account.createWechatOrder(QStringLiteral("quarterly"));
        ASSERT_TRUE(run.requested(kOrder, 1));
        ASSERT_TRUE(run.settled());
        EXPECT_EQ(QJsonDocument::fromJson(run.server.requests()[0].body).object(),
                  (QJsonObject{{"plan", "quarterly"}, {"description", "包季充值"}}));
        EXPECT_EQ(run.account.paymentOrder(), c.order) << c.data;
        if (c.alert) {
            EXPECT_EQ(run.alert(), QString::fromUtf8(c.alert));
            EXPECT_EQ(run.account.statusMessage(), QStringLiteral("创建支付订单失败。"));
        } else {
            EXPECT_EQ(run.account.statusMessage(), QStringLiteral("订单已创建，请使用微信扫码支付。"));
        }
    }

    AccountRun signedOut;
    signedOut.account.createWechatOrder(CloudRechargePlan::monthly);
    EXPECT_EQ(signedOut.alert(), QStringLiteral("请先登录后再充值。"));
}

namespace {

// A signed-in run with an open order whose status queries answer `status`.
struct OrderRun : AccountRun {
    // The number and the status are pasted into the JSON as they are, so they must not contain
    // quotes or backslashes.
    explicit OrderRun(const char* outTradeNo = "N1", const char* status = "NOTPAY")
    {
        signIn();
        server.answer(kOrder, Answer::json(200, QByteArray(R"({"code":0,"data":{"code_url":"weixin://1","out_trade_no":")")
                                                    + outTradeNo + "\"}}"));
        answerStatus(status);
        // Answers the profile reload that follows a paid order.
        server.answer(kMe, Answer::json(200, kProfileReply));
        account.createWechatOrder(CloudRechargePlan::monthly);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(requested(kOrder, 1));
        EXPECT_TRUE(settled());
        EXPECT_TRUE(account.paymentOrder().has_value());
    }
    void answerStatus(const char* status)
    {
        server.answer(kOrderStatus,
                      Answer::json(200, QByteArray(R"({"code":0,"data":{"trade_state":")") + status + "\"}}"));
    }
    // One poll cycle: the wait, the query and its answer applied.
    bool cycle(int queriesSoFar)
    {
        scheduler.advance(CloudAccountManager::kPollInterval);
        return requested(kOrderStatus, queriesSoFar + 1)
               && waitForEvents([&] { return scheduler.nextDue() != scheduler.monotonic() + 90s; }, 10s);
    }
};

}  // namespace

// cycle(0) to cycle(89) account for queries 1 to 90. After the last one the account gives up
// waiting but keeps the order, whose NOTPAY is stored in lower case.
TEST(CloudAccountPayment, APendingOrderIsPolledNinetyTimesThenKept)
{
    OrderRun run;
    for (int i = 0; i < 90; ++i)
        ASSERT_TRUE(run.cycle(i)) << "cycle " << i;
    ASSERT_TRUE(waitForEvents([&] { return run.account.statusMessage().startsWith(QStringLiteral("等待支付超时")); }, 10s));
    EXPECT_EQ(run.account.statusMessage(), QStringLiteral("等待支付超时，可稍后刷新用户信息确认到账。"));
    EXPECT_EQ(run.account.paymentOrder()->status, QStringLiteral("notpay"));
    // Gives a further poll the time to come due; the count has to stay at 90.
    run.scheduler.advance(10s);
    EXPECT_FALSE(waitUntil([&] { return run.server.countFor(kOrderStatus) > 90; }, 100ms));
    EXPECT_TRUE(run.alert().isEmpty());

    // The kept order can still be queried by hand. Unlike the polls, which raised no alert, this
    // query reports an unpaid order with one.
    run.account.refreshCurrentPaymentOrder();
    ASSERT_TRUE(run.requested(kOrderStatus, 91));
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(run.alert(), QStringLiteral("当前订单仍未到账，请确认微信支付已完成后再刷新。"));
    EXPECT_EQ(run.account.statusMessage(), QStringLiteral("订单尚未到账，请稍后再刷新。"));
}

// Statuses are compared in lower case with underscores for hyphens, so Trade-Closed is stored as
// trade_closed. A paid order is dropped and the profile reloaded; a failed one stays, with its
// status and an alert.
TEST(CloudAccountPayment, SettledStatusesEndThePoll)
{
    {
        OrderRun run("N1", "Trade-Success");
        ASSERT_TRUE(run.cycle(0));
        EXPECT_FALSE(run.account.paymentOrder().has_value());
        ASSERT_TRUE(run.requested(kMe, 1));  // quota reloaded
        ASSERT_TRUE(run.settled());
        // Time in which a poll left running would send its second query.
        run.scheduler.advance(10s);
        EXPECT_FALSE(waitUntil([&] { return run.server.countFor(kOrderStatus) > 1; }, 100ms));
    }
    {
        OrderRun run("N1", "Trade-Closed");
        ASSERT_TRUE(run.cycle(0));
        ASSERT_TRUE(run.account.paymentOrder().has_value());
        EXPECT_EQ(run.account.paymentOrder()->status, QStringLiteral("trade_closed"));
        EXPECT_EQ(run.account.statusMessage(), QStringLiteral("订单支付失败。"));
        EXPECT_EQ(run.alert(), QStringLiteral("订单已标记为失败，请重新发起充值。"));
        run.scheduler.advance(10s);
        EXPECT_FALSE(waitUntil([&] { return run.server.countFor(kOrderStatus) > 1; }, 100ms));
    }
}

TEST(CloudAccountPayment, LoggingOutDropsTheOrderAndStopsItsPoll)
{
    OrderRun run;
    // One full cycle first, so that a next poll is pending when the logout comes.
    ASSERT_TRUE(run.cycle(0));
    run.account.logout();
    EXPECT_FALSE(run.account.paymentOrder().has_value());
    run.scheduler.advance(10s);
    EXPECT_FALSE(waitUntil([&] { return run.server.countFor(kOrderStatus) > 1; }, 100ms));
}

// Left as they are, & and = would split the number into further parameters and # would cut off the
// rest. A blank becomes %20, not a plus sign.
TEST(CloudAccountPayment, TheOrderNumberIsPercentEncoded)
{
    OrderRun run("a b#c&d=e");
    run.account.refreshCurrentPaymentOrder();
    // The count is 1 because the clock has not moved since the order was made, so this query is
    // the first.
    ASSERT_TRUE(run.requested(kOrderStatus, 1));
    EXPECT_EQ(run.server.requests().last().target,
              "/prod-api/api/v1/payment/wechat/order-status?outTradeNo=a%20b%23c%26d%3De");
}
