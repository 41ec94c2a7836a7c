/*
 * Checks how the cloud base address is chosen and restricted, how a request travels over HTTP to a
 * local stub server, and how the reply becomes either a JSON object or a text for the user. The
 * request tests set the base with a CloudBaseOverride, send through a RequestRun and pump events
 * until its callback has stored a CloudResult. Stub and override are declared before the run, so
 * they are still there when the run is destroyed. Timeouts follow the run's manual scheduler,
 * which moves only when a test advances it. The last test needs no server: it feeds parsed
 * envelopes straight to CloudReply.
 */
#include "support/CloudBaseOverride.h"

#include "cloud/CloudApiBase.h"
#include "cloud/CloudReply.h"
#include "cloud/CloudRequester.h"
#include "foundation/ManualScheduler.h"
#include "support/SourceTree.h"
#include "support/StubHttpServer.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// This text and the next are compared in full, so a change of wording in the requester has to be
// made here too.
const QString kTls = QStringLiteral(
    "云端连接失败：TLS/SSL 校验未通过，请检查系统时间、网络代理/证书，或确认云端 HTTPS 证书配置正常。");
const QString kUnreachable = QStringLiteral("云端连接失败：当前网络无法访问 QivType 服务，请检查网络后重试。");

// Asks Qt's own parser for its complaint about the body, so the expected text is not tied to the
// wording of one Qt release. The body has to be invalid JSON; for valid input Qt returns its "no
// error" text instead.
QString parserText(const QByteArray& body)
{
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return error.errorString();
}

// One requester against one stub, on a manual clock.
struct RequestRun {
    // Members are built in the order of declaration, so the scheduler and the token have to stand
    // above the requester that is given them.
    ManualScheduler scheduler;
    QString token;
    // The token is read when the lambda is called, not when the run is built, so a test can change
    // it between two requests. The lambda holds `this`, so a run must not be copied or moved.
    CloudRequester requester{[this] { return token; }, scheduler};
    std::optional<CloudResult> result;

    // Clears the last result first; otherwise finished() would return at once with the reply to
    // the previous request. Send one request at a time, as the callbacks of overlapping ones would
    // write to the same result.
    void send(const QString& path, const QByteArray& method = "GET", std::optional<QJsonObject> body = std::nullopt,
              bool authorized = false)
    {
        result.reset();
        requester.request(path, method, body, authorized, [this](CloudResult r) { result = std::move(r); });
    }
    // Gives up after ten seconds and returns false, so tests assert it before they dereference the
    // result.
    bool finished() { return waitForEvents([this] { return result.has_value(); }, 10s); }
};

}  // namespace

TEST(CloudApiBase, NormalisesEachSourceAndFallsThroughBlankOnes)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  https://a.example/api/ \n", "https://a.example/api"},
        {"a.example/api", "https://a.example/api"},
        {"http://127.0.0.1:8080//", "http://127.0.0.1:8080"},
        {"   ", ""},
        {"///", ""},
        {"ftp://x", "ftp://x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudApiBase::normalizeAPIBase(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // Asked before this test sets any override, so the answer is the default address.
    EXPECT_EQ(CloudApiBase::apiBase(), QStringLiteral("https://cloud.qivlet.invalid/prod-api"));
    {
        CloudBaseOverride second(QStringLiteral("second.example/"), "NIMBO_API_BASE");
        EXPECT_EQ(CloudApiBase::apiBase(), QStringLiteral("https://second.example"));
        // " / " is not empty as given but is after normalising, so the lookup moves on to
        // NIMBO_API_BASE. The braces end both overrides before the order of precedence is checked
        // below.
        CloudBaseOverride blankFirst(QStringLiteral(" / "));
        EXPECT_EQ(CloudApiBase::apiBase(), QStringLiteral("https://second.example"));
    }
    CloudBaseOverride first(QStringLiteral("first.example"));
    CloudBaseOverride second(QStringLiteral("second.example"), "NIMBO_API_BASE");
    EXPECT_EQ(CloudApiBase::apiBase(), QStringLiteral("https://first.example"));
}

TEST(CloudApiBase, PlainHttpOnlyReachesThisMachine)
{
    const struct {
        const char* url;
        bool permitted;
    } cases[] = {
        {"https://cloud.example/prod-api", true}, {"http://127.0.0.1:9/x", true},  {"http://127.8.0.1/x", true},
        {"http://localhost/x", true},             {"http://[::1]:80/x", true},     {"http://cloud.example/x", false},
        {"http://localhost.evil.example/", false}, {"http://10.0.0.1/", false},   {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},            {"https://", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudApiBase::permits(QUrl(QString::fromUtf8(c.url))), c.permitted) << c.url;

    // The same rule seen through the requester: normalising keeps an explicit http scheme, so the
    // request ends with the address text and, as no reply came, no status code.
    CloudBaseOverride plain(QStringLiteral("http://cloud.example/prod-api"));
    RequestRun run;
    run.send(QStringLiteral("api/v1/auth/users/me"));
    ASSERT_TRUE(run.finished());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(run.result->error, (CloudAccountError{QStringLiteral("云端地址无效。"), std::nullopt}));
}

TEST(CloudRequester, SendsJsonWithTheHeadersOfEachRequest)
{
    StubHttpServer server;
    // The trailing slash is dropped by normalising and the paths sent have no leading one, so they
    // join with a single slash to the paths the stub answers.
    CloudBaseOverride base(server.baseUrl() + QStringLiteral("/prod-api/"));
    server.answer("/prod-api/api/v1/auth/login", StubHttpServer::Answer::json(200, R"({"code":0})"));
    server.answer("/prod-api/api/v1/auth/users/me", StubHttpServer::Answer::json(200, R"({"code":0})"));
    RequestRun run;

    run.send(QStringLiteral("api/v1/auth/login"), "POST", QJsonObject{{"phone", "13800138000"}, {"password", " pw "}});
    ASSERT_TRUE(run.finished());
    // Authorized while the token is still empty: the header is expected all the same, whereas the
    // login above, which is not authorized, must carry none.
    run.send(QStringLiteral("api/v1/auth/users/me"), "GET", std::nullopt, true);
    ASSERT_TRUE(run.finished());
    run.token = QStringLiteral("t-9");
    run.send(QStringLiteral("api/v1/auth/users/me"), "GET", std::nullopt, true);
    ASSERT_TRUE(run.finished());

    // Has to stop the test on any other count, because the checks below index the list in the
    // order of sending.
    ASSERT_EQ(server.requests().size(), 3);
    const StubHttpServer::Request& login = server.requests()[0];
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.header("Content-Type"), "application/json");
    EXPECT_FALSE(login.hasHeader("Authorization"));
    // Comparing parsed objects leaves key order and spacing open, yet still shows that the blanks
    // around the password arrive untouched.
    EXPECT_EQ(QJsonDocument::fromJson(login.body).object(),
              (QJsonObject{{"phone", "13800138000"}, {"password", " pw "}}));
    const StubHttpServer::Request& bare = server.requests()[1];
    EXPECT_EQ(bare.method, "GET");
    EXPECT_EQ(bare.header("Content-Type"), "application/json");
    ASSERT_TRUE(bare.hasHeader("Authorization"));
    EXPECT_EQ(bare.header("Authorization"), "Bearer");  // "Bearer " and nothing after it
    EXPECT_EQ(server.requests()[2].header("Authorization"), "Bearer t-9");
}

TEST(CloudRequester, TurnsEveryKindOfReplyIntoAnObjectOrTheUsersText)
{
    StubHttpServer server;
    CloudBaseOverride base(server.baseUrl());
    // A body that parses as JSON but fails keeps its HTTP status; one that does not parse gives
    // the parser's text and no status, even for a 502. "errorMsg" goes before "msg", so the 401
    // row gives "expired". An object without a usable text falls back to one naming the status,
    // and an array is valid JSON but no object, hence an error in spite of status 200.
    const struct {
        int status;
        QByteArray body;
        QString message;  // empty: a success
        std::optional<int> statusCode;
    } cases[] = {
        {200, R"({"code":"200","data":{"token":12345}})", {}, std::nullopt},
        {200, R"({"code":1001,"msg":" "})", {}, std::nullopt},  // the envelope is not looked at here
        {500, R"({"error":"boom"})", QStringLiteral("boom"), 500},
        {401, R"({"errorMsg":"expired","msg":"other"})", QStringLiteral("expired"), 401},
        {502, R"({})", QStringLiteral("请求失败（HTTP 502）。"), 502},
        {200, R"([])", QStringLiteral("服务器返回非 JSON。"), 200},
        {502, R"(<html>bad gateway</html>)", parserText("<html>bad gateway</html>"), std::nullopt},
        {200, "", parserText(""), std::nullopt},
    };
    for (const auto& c : cases) {
        server.answer("/r", StubHttpServer::Answer::json(c.status, c.body));
        RequestRun run;
        run.send(QStringLiteral("r"));
        ASSERT_TRUE(run.finished()) << c.body.constData();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(run.result->ok()) << c.body.constData();
            EXPECT_EQ(run.result->object, QJsonDocument::fromJson(c.body).object());
        } else {
            EXPECT_EQ(run.result->error, (CloudAccountError{c.message, c.statusCode})) << c.body.constData();
        }
    }
}

TEST(CloudRequester, NetworkFailuresGiveTheNetworkAndTlsTexts)
{
    {
        // Nothing listens on this port, so the connection is refused; the next block accepts the
        // request and then hangs up. Both must read as unreachable.
        CloudBaseOverride base(QStringLiteral("http://127.0.0.1:%1").arg(StubHttpServer::closedPort()));
        RequestRun run;
        run.send(QStringLiteral("r"));
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.result->error, (CloudAccountError{kUnreachable, std::nullopt}));
    }
    {
        StubHttpServer server;
        server.answer("/r", StubHttpServer::Answer::close());
        CloudBaseOverride base(server.baseUrl());
        RequestRun run;
        run.send(QStringLiteral("r"));
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.result->error, (CloudAccountError{kUnreachable, std::nullopt}));
    }
    {
        // With a certificate and key the stub speaks TLS. The client rejects the certificate
        // during the handshake, before any HTTP is written, which is why the stub must have
        // recorded no request.
        StubHttpServer server(SourceTree::path(QStringLiteral("tests/cloud/fixtures/stub-server.pem")),
                              SourceTree::path(QStringLiteral("tests/cloud/fixtures/stub-server.key")));
        server.answer("/r", StubHttpServer::Answer::json(200, R"({"code":0})"));
        CloudBaseOverride base(server.baseUrl());
        RequestRun run;
        run.send(QStringLiteral("r"));
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.result->error, (CloudAccountError{kTls, std::nullopt}));
        EXPECT_TRUE(server.requests().isEmpty()) << "nothing is sent over a certificate that is not trusted";
    }
}

TEST(CloudRequester, SilenceEndsAfterNinetySecondsOnTheClock)
{
    StubHttpServer server;
    server.answer("/r", StubHttpServer::Answer::silent());
    CloudBaseOverride base(server.baseUrl());
    RequestRun run;
    run.send(QStringLiteral("r"));
    // Waits until the stub holds the request, so that the time advanced below is spent on a
    // missing reply and not on connecting.
    ASSERT_TRUE(waitForEvents([&] { return server.requests().size() == 1; }, 10s));
    run.scheduler.advance(89s);
    // Leaves 200 ms of real time for a result that comes too early to show itself. The next step
    // brings the clock from 89 to exactly 90 seconds.
    EXPECT_FALSE(waitUntil([&] { return run.result.has_value(); }, 200ms));
    run.scheduler.advance(1s);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result->error, (CloudAccountError{kUnreachable, std::nullopt}));
}

// An origin is scheme, host and port, so a second stub on another port already counts as
// elsewhere. The requests are authorized, so a followed redirect could carry the token along.
TEST(CloudRequester, FollowsRedirectsOnlyWithinTheOrigin)
{
    StubHttpServer server;
    StubHttpServer elsewhere;
    elsewhere.answer("/steal", StubHttpServer::Answer::json(200, R"({"code":0})"));
    server.answer("/here", {StubHttpServer::Answer::Kind::Reply, 302, "{}", "/there"});
    server.answer("/there", StubHttpServer::Answer::json(200, R"({"moved":1})"));
    // An absolute target leaves the origin, while the relative "/there" above stays on it.
    server.answer("/away", {StubHttpServer::Answer::Kind::Reply, 302, "{}", (elsewhere.baseUrl() + "/steal").toUtf8()});
    CloudBaseOverride base(server.baseUrl());
    RequestRun run;

    run.send(QStringLiteral("here"), "GET", std::nullopt, true);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result->object, (QJsonObject{{"moved", 1}}));

    run.send(QStringLiteral("away"), "GET", std::nullopt, true);
    ASSERT_TRUE(run.finished());
    ASSERT_FALSE(run.result->ok());
    // Compares only the beginning, which both network texts at the top share.
    EXPECT_TRUE(run.result->error->message.startsWith(QStringLiteral("云端连接失败：")));
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

// Codes 0 and 200 succeed, as number or text, and so does a missing code, which reads as 0;
// missing data then gives an empty object. Any other code in the table fails with the first text
// that is not blank, or with the fallback.
TEST(CloudReply, PayloadIsTheDataOfASuccessfulEnvelope)
{
    const QString fallback = QStringLiteral("登录失败。");
    const struct {
        const char* reply;
        const char* data;  // nullptr: fails with `message`
        const char* message;
    } cases[] = {
        {R"({"code":"200","data":{"token":12345}})", R"({"token":12345})", nullptr},
        {R"({"code":0})", "{}", nullptr},
        {R"({})", "{}", nullptr},
        {R"({"code":true,"data":{"a":1}})", nullptr, "登录失败。"},  // a Boolean reads as 1
        {R"({"code":1001,"msg":"  ","message":"账号不存在"})", nullptr, "账号不存在"},
        {R"({"code":1001,"msg":"  "})", nullptr, "登录失败。"},
        {R"({"code":401,"error":7})", nullptr, "7"},
    };
    for (const auto& c : cases) {
        const CloudResult result = CloudReply::payloadData(QJsonDocument::fromJson(c.reply).object(), fallback);
        if (c.data) {
            EXPECT_EQ(result.object, QJsonDocument::fromJson(c.data).object()) << c.reply;
            EXPECT_TRUE(result.ok()) << c.reply;
        } else {
            // The envelope's code is not passed on as a status: the row with code 401 expects
            // none.
            EXPECT_EQ(result.error, (CloudAccountError{QString::fromUtf8(c.message), std::nullopt})) << c.reply;
        }
    }
}
