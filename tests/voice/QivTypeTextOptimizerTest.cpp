/*
 * Drives QivTypeTextOptimizer through its whole round: it loads and rewrites the config file,
 * keeps the token in the secret store, sends a transcript to the stub server and hands a text
 * back. A test seeds the file, calls open(), and then acts on the optimizer and compares the
 * callback's text, the status line and the bytes on disk. When a run is refused or fails, the
 * original transcript comes back with a status that says why. Timeouts and expiry follow the
 * manual clock, while network traffic needs the real event loop, so tests advance the one and wait
 * on the other.
 */
#include "voice/QivTypeTextOptimizer.h"

#include "foundation/ManualScheduler.h"
#include "platform/FakeSecretBackend.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "support/CloudBaseOverride.h"
#include "support/SourceTree.h"
#include "support/StubHttpServer.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr const char* kFile = ".local/share/NimboKeyboard/typeless_config.json";
const QByteArray kPath = "/api/v1/typeless/process";

// One optimizer over a scratch home, secrets in memory and a loopback stub as the
// cloud service, on a manual clock (2026-01-01 09:00 UTC).
class QivTypeTextOptimizerTest : public ::testing::Test {
protected:
    // Declaration order matters. The base override is initialised from server.baseUrl(), so the
    // server must precede it, and destruction runs backwards, so the optimizer goes before the
    // store, backend and scheduler it was built on.
    TempHome home;
    ManualScheduler scheduler;
    FakeSecretBackend backend;
    std::unique_ptr<SecretStore> secrets;
    StubHttpServer server;
    CloudBaseOverride base{server.baseUrl()};
    std::unique_ptr<QivTypeTextOptimizer> optimizer;

    QivTypeTextOptimizerTest()
    {
        secrets = std::make_unique<SecretStore>(&backend, SecretKeys::preloaded(), scheduler);
        secrets->start();
    }

    // The old optimizer is destroyed first. Plain assignment would build the new one while the old
    // still existed, with two of them on the same file and store.
    void open()
    {
        optimizer.reset();
        optimizer = std::make_unique<QivTypeTextOptimizer>(
            QivTypeTextOptimizer::Services{scheduler, *secrets, home.file(QString::fromLatin1(kFile))});
    }
    void writeFile(const QJsonObject& object) const
    {
        home.write(QString::fromLatin1(kFile), QJsonDocument(object).toJson());
    }
    // Reads from disk on every call. Unparsable content yields an empty object, so a check that a
    // key is absent proves little unless another check finds a value.
    QJsonObject file() const { return QJsonDocument::fromJson(home.read(QString::fromLatin1(kFile))).object(); }
    // Looks into the backend directly, past the SecretStore, and so shows what was really
    // persisted. A missing entry also reads as an empty string.
    QString storedToken() const { return backend.items.value(SecretKeys::textCleanupAccessToken()); }

    // Switched on, signed in until tomorrow.
    void signIn()
    {
        // The clock stands at 09:00 the day before, which leaves 15 hours of validity. "custom" is
        // a key the optimizer does not know, there to show that saves preserve it.
        writeFile({{"typeless_enabled", true}, {"token_valid_until", "2026-01-02 00:00:00"}, {"custom", 1}});
        open();
        // Padded on purpose: the request test expects the header to say "Bearer tok".
        optimizer->patchCloudToken(QStringLiteral(" tok "));
    }

    // Starts a run and spins the event loop for up to ten real seconds. A run that never completes
    // returns nullopt, which then fails the caller's comparison with a text.
    std::optional<QString> run(const QString& transcript)
    {
        std::optional<QString> result;
        optimizer->processIfEnabled(transcript, [&result](const QString& text) { result = text; });
        // Holds for refusals and blank input as well, where no network is involved: the callback
        // must not fire inside processIfEnabled().
        EXPECT_FALSE(result) << "the completion comes later";
        waitForEvents([&] { return result.has_value(); }, 10s);
        return result;
    }
};

}  // namespace

TEST_F(QivTypeTextOptimizerTest, FirstStartWritesTheDefaultsExactly)
{
    open();
    // Compared byte for byte, so the layout counts too: two spaces of indent, a space before the
    // colon and no final newline. QJsonDocument's indented output differs in this, so it cannot
    // simply replace the writer.
    EXPECT_EQ(home.read(QString::fromLatin1(kFile)),
              QByteArray("{\n"
                         "  \"access_token\" : \"\",\n"
                         "  \"limit_daily\" : 0,\n"
                         "  \"limit_monthly\" : 0,\n"
                         "  \"limit_weekly\" : 0,\n"
                         "  \"schema_version\" : 1,\n"
                         "  \"token_valid_until\" : null,\n"
                         "  \"typeless_enabled\" : false,\n"
                         "  \"used_daily\" : 0,\n"
                         "  \"used_monthly\" : 0,\n"
                         "  \"used_weekly\" : 0,\n"
                         "  \"user\" : null\n"
                         "}"));
    EXPECT_FALSE(optimizer->isEnabled());
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 未启用。"));
    EXPECT_EQ(optimizer->lastQuotaSummary(), QStringLiteral("暂无配额信息。"));
}

// Follows one token through migration, replacement, a save and sign-out. The file's access_token
// member stays present but empty throughout, while the value itself moves through the store.
TEST_F(QivTypeTextOptimizerTest, TheTokenLivesOnlyInTheSecretStore)
{
    writeFile({{"access_token", "legacy"}, {"api_base", "http://evil"}, {"custom", "kept"},
               {"user", QJsonObject{{"phone", "1"}, {"is_admin", true}}}});
    open();
    EXPECT_EQ(storedToken(), QStringLiteral("legacy")) << "an earlier version's token moves to the store";
    EXPECT_EQ(file().value("access_token"), QJsonValue(""));
    EXPECT_FALSE(file().contains("api_base"));
    EXPECT_EQ(file().value("user"), QJsonValue(QJsonObject{{"phone", "1"}}));
    EXPECT_EQ(file().value("custom"), QJsonValue("kept"));

    optimizer->patchCloudToken(QStringLiteral("fresh"));
    EXPECT_EQ(storedToken(), QStringLiteral("fresh"));
    // The loaded object carries the real token although the file has an empty one. Whatever saves
    // such an object has to blank the token first.
    EXPECT_EQ(optimizer->loadConfigObject().value("access_token"), QJsonValue("fresh"));
    // Forces a save while a token is known, which is when it could slip into the file.
    optimizer->setEnabled(true);
    EXPECT_EQ(file().value("access_token"), QJsonValue(""));
    // Searches the raw bytes, so a token saved under some other key would be found too.
    EXPECT_FALSE(home.read(QString::fromLatin1(kFile)).contains("fresh"));
    EXPECT_EQ(file().value("custom"), QJsonValue("kept"));

    optimizer->clearSessionKeepToggle();
    // Asks for the entry itself, since storedToken() cannot tell a removed token from an empty
    // one.
    EXPECT_FALSE(backend.items.contains(SecretKeys::textCleanupAccessToken()));
    EXPECT_TRUE(optimizer->isEnabled());
    EXPECT_EQ(file().value("typeless_enabled"), QJsonValue(true));
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 已开启，但尚未登录。"));
}

TEST_F(QivTypeTextOptimizerTest, AFailingSecretServiceStillClearsTheFileAndKeepsTheTokenForTheRun)
{
    // Must be set before open(), because moving the old token out of the file happens there.
    backend.failWrites = true;
    writeFile({{"access_token", "legacy"}, {"typeless_enabled", "YES"}, {"token_valid_until", "2026-01-02 00:00:00"}});
    open();
    EXPECT_EQ(file().value("access_token"), QJsonValue(""));
    EXPECT_TRUE(storedToken().isEmpty());
    // This line needs a token, and by now neither the file nor the backend has one, so it proves
    // that a copy in memory is in use.
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 已开启，语音结果会先经云端整理。"));
}

TEST_F(QivTypeTextOptimizerTest, TheTokenArrivesWhenTheStoreHasReadIt)
{
    backend.items.insert(SecretKeys::textCleanupAccessToken(), QStringLiteral("kept"));
    backend.hold();
    // The fixture's store already started on an empty backend, so a fresh one is needed to read
    // the item with the backend on hold. It has to be swapped in before open(), as the optimizer
    // is handed *secrets there.
    secrets = std::make_unique<SecretStore>(&backend, SecretKeys::preloaded(), scheduler);
    secrets->start();
    writeFile({{"typeless_enabled", true}, {"token_valid_until", "2026-01-02 00:00:00"}});
    open();
    optimizer->setEnabled(true);  // a save before the read must not remove the stored token
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 已开启，但尚未登录。"));
    backend.hold(false);
    // Runs the operations that piled up during the hold, until none is left.
    while (backend.releaseOne()) {
    }
    ASSERT_TRUE(secrets->isReady());
    EXPECT_EQ(storedToken(), QStringLiteral("kept"));
    // The status has changed with no call on the optimizer since the read, so a late token takes
    // effect without a reload.
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 已开启，语音结果会先经云端整理。"));
}

TEST_F(QivTypeTextOptimizerTest, ProfileAndLogoutKeepTheSwitchAndForeignKeys)
{
    writeFile({{"typeless_enabled", "On"}, {"quota_updated_at", 12.5}, {"custom", true}});
    open();
    // Loose input on purpose: a numeric phone is stored as a string, an empty id gives way to
    // user_id, "3" counts as 3, 500.9 is cut to 500, and is_admin is dropped.
    optimizer->setUserProfile({{"phone", 13800000000LL}, {"id", ""}, {"user_id", "u7"}, {"used_daily", "3"},
                               {"limit_daily", 100}, {"used_monthly", 40}, {"limit_monthly", 500.9},
                               {"token_valid_until", "2026-02-01 00:00:00"}, {"is_admin", true}});
    EXPECT_EQ(file().value("user"), QJsonValue(QJsonObject{{"phone", "13800000000"}, {"user_id", "u7"}}));
    EXPECT_EQ(optimizer->lastQuotaSummary(), QStringLiteral("日 3/100 · 月 40/500 · 有效期 2026-02-01 00:00:00"));
    // Saving a profile leaves the switch exactly as it was written. It is sign-out, below, that
    // turns "On" into true.
    EXPECT_EQ(file().value("typeless_enabled"), QJsonValue("On"));

    optimizer->clearSessionKeepToggle();
    const QJsonObject cleared = file();
    EXPECT_EQ(cleared.value("typeless_enabled"), QJsonValue(true)) << "rewritten as a Boolean";
    EXPECT_TRUE(cleared.value("user").isNull());
    EXPECT_TRUE(cleared.value("token_valid_until").isNull());
    EXPECT_EQ(cleared.value("used_daily"), QJsonValue(0));
    // Neither the profile nor the sign-out touches this stamp, although both change the quota
    // figures. A quota in a reply does renew it.
    EXPECT_EQ(cleared.value("quota_updated_at"), QJsonValue(12.5));
    EXPECT_EQ(cleared.value("custom"), QJsonValue(true));
    EXPECT_EQ(optimizer->lastQuotaSummary(), QStringLiteral("暂无配额信息。"));

    optimizer->setUserProfile({});
    EXPECT_TRUE(file().value("token_valid_until").isNull());
    // An empty profile still gives a user object with blank members, unlike sign-out, which leaves
    // null.
    EXPECT_EQ(file().value("user"), QJsonValue(QJsonObject{{"phone", ""}, {"user_id", ""}}));
}

TEST_F(QivTypeTextOptimizerTest, SendsTheTrimmedTranscriptWithTheToken)
{
    signIn();
    server.answer(kPath, StubHttpServer::Answer::json(200, R"({"code":0,"data":{"text":" 你好。 "}})"));
    // Attached after signIn(), so the changes made while signing in are not counted.
    QSignalSpy status(optimizer.get(), &QivTypeTextOptimizer::statusMessageChanged);
    EXPECT_EQ(run(QStringLiteral(" 你好 \n")), QStringLiteral("你好。"));
    ASSERT_EQ(server.requests().size(), 1);
    const StubHttpServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, kPath);
    EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    // The whole body is compared, so an extra member or any added whitespace would fail.
    EXPECT_EQ(request.body, QStringLiteral(R"({"text":"你好"})").toUtf8());
    EXPECT_EQ(status.count(), 2) << "in progress, then done";
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 已整理，准备粘贴。"));
}

// A success needs HTTP 200 exactly, a JSON object, an accepted code, a data object and a non-blank
// text within the limits. The rows break one of these at a time, or the connection itself, and
// expect a status that tells the cases apart: a body that does not parse counts as a network
// error, whereas a valid array is reported as not JSON.
TEST_F(QivTypeTextOptimizerTest, EveryFailedReplyGivesTheTranscriptBackAndSaysWhy)
{
    // In "code 500" the blank msg is passed over and error is shown trimmed. The 20000 characters
    // exceed the text limit of 16384 but stay far below the 256 KB allowed for a reply, so only
    // the text limit can trigger; the 64 MB stream is there for the other one. The redirect leads
    // to another port and is refused, not followed.
    const struct {
        const char* name;
        StubHttpServer::Answer answer;
        const char* status;
    } cases[] = {
        {"http 201", StubHttpServer::Answer::json(201, R"({"code":0,"data":{"text":"x"}})"),
         "QivType 请求失败（HTTP 201），已写入原始转写。"},
        {"http 500", StubHttpServer::Answer::json(500, "{}"), "QivType 请求失败（HTTP 500），已写入原始转写。"},
        {"not json", StubHttpServer::Answer::json(200, "<html>"), "QivType 网络错误，已写入原始转写。"},
        {"array", StubHttpServer::Answer::json(200, "[1]"), "QivType 返回非 JSON，已写入原始转写。"},
        {"code 500", StubHttpServer::Answer::json(200, R"({"code":500,"msg":"  ","error":" boom "})"),
         "QivType 处理失败：boom"},
        {"code without text", StubHttpServer::Answer::json(200, R"({"code":"401"})"),
         "QivType 处理失败，已写入原始转写。"},
        {"no data", StubHttpServer::Answer::json(200, R"({"code":200,"data":"text"})"),
         "QivType 返回缺少 data，已写入原始转写。"},
        {"blank text", StubHttpServer::Answer::json(200, R"({"code":0,"data":{"text":"  ","result":"r"}})"),
         "QivType 返回空文本，已写入原始转写。"},
        {"closed", StubHttpServer::Answer::close(), "QivType 网络错误，已写入原始转写。"},
        {"cut off", StubHttpServer::Answer::cutOff(R"({"code":0,"data":{"text":"x"}})", 9000),
         "QivType 的回复中途断开，已写入原始转写。"},
        {"endless", StubHttpServer::Answer::stream(64 * 1024 * 1024), "QivType 的回复超过 256 KB，已拒绝，已写入原始转写。"},
        {"too long a text",
         StubHttpServer::Answer::json(200, R"({"code":0,"data":{"text":")" + QByteArray(20000, 'x') + R"("}})"),
         "QivType 返回的文本超过 16384 个字符，已拒绝，已写入原始转写。"},
        {"redirected away", {StubHttpServer::Answer::Kind::Reply, 302, {}, "http://127.0.0.1:9/api/v1/typeless/process"},
         "QivType 把请求转向了别的地址，已拒绝，已写入原始转写。"},
    };
    // Once for the whole table: a failure, even code 401, neither signs out nor switches off, or
    // the next row would be refused before it sent anything.
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(kPath, c.answer);
        // The transcript comes back with its spaces, although it is trimmed for sending.
        EXPECT_EQ(run(QStringLiteral(" raw ")), QStringLiteral(" raw "));
        EXPECT_EQ(optimizer->statusMessage().toStdString(), c.status);
        // Kept while the state line comes back, until a clean-up goes well.
        optimizer->reload();
        EXPECT_EQ(optimizer->lastFailure().toStdString(), c.status);
    }
    server.answer(kPath, StubHttpServer::Answer::json(200, R"({"code":0,"data":{"text":"好"}})"));
    EXPECT_EQ(run(QStringLiteral("raw")), QStringLiteral("好"));
    // One success wipes the remembered failure.
    EXPECT_EQ(optimizer->lastFailure(), QString());
}

TEST_F(QivTypeTextOptimizerTest, ACertificateNotTrustedIsRefusedAndSaid)
{
    StubHttpServer tls(SourceTree::path(QStringLiteral("tests/cloud/fixtures/stub-server.pem")),
                       SourceTree::path(QStringLiteral("tests/cloud/fixtures/stub-server.key")));
    // Overrides the fixture's base for this test. Declared after the server, it ends before the
    // server does.
    const CloudBaseOverride secure{tls.baseUrl()};
    // A perfectly good answer, so that the certificate alone can make the run fail.
    tls.answer(kPath, StubHttpServer::Answer::json(200, R"({"code":0,"data":{"text":"x"}})"));
    signIn();
    EXPECT_EQ(run(QStringLiteral("raw")), QStringLiteral("raw"));
    EXPECT_EQ(optimizer->lastFailure().toStdString(), "QivType 证书未通过验证，已拒绝连接，已写入原始转写。");
}

// The fallback is for a text that is empty. One made of spaces is a failure even with a result
// beside it, as the "blank text" row above shows. A code given as the string "200" is accepted
// like the number.
TEST_F(QivTypeTextOptimizerTest, AResultStandsInForAnEmptyText)
{
    signIn();
    server.answer(kPath, StubHttpServer::Answer::json(200, R"({"code":"200","data":{"text":"","result":" r "}})"));
    EXPECT_EQ(run(QStringLiteral("raw")), QStringLiteral("r"));
}

// The reply is held back so that a setting can change while the request is out. Its quota must go
// into the config as it stands on arrival: merging into a copy taken at the start would switch the
// feature on again.
TEST_F(QivTypeTextOptimizerTest, AQuotaIsMergedOverWhatChangedMeanwhile)
{
    signIn();
    server.answer(kPath, StubHttpServer::Answer::silent());
    std::optional<QString> result;
    optimizer->processIfEnabled(QStringLiteral("raw"), [&result](const QString& text) { result = text; });
    // The switch may be turned only after the request has arrived; any earlier, the run could be
    // refused instead.
    ASSERT_TRUE(waitForEvents([&] { return server.countFor(kPath) == 1; }, 10s));
    optimizer->setEnabled(false);  // while the request is out
    server.releaseSilent(StubHttpServer::Answer::json(
        200, R"({"code":200,"data":{"text":"","quota":{"used_daily":"5","limit_daily":9,"token_valid_until":"2026-03-01 00:00:00"}}})"));
    ASSERT_TRUE(waitForEvents([&] { return result.has_value(); }, 10s));
    // An empty text without a result fails the clean-up, yet the quota in the same reply is still
    // saved.
    EXPECT_EQ(*result, QStringLiteral("raw"));
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 返回空文本，已写入原始转写。"));
    EXPECT_EQ(optimizer->lastQuotaSummary(), QStringLiteral("日 5/9 · 有效期 2026-03-01 00:00:00"));
    const QJsonObject saved = file();
    EXPECT_EQ(saved.value("typeless_enabled"), QJsonValue(false));
    EXPECT_EQ(saved.value("used_daily"), QJsonValue(5));
    EXPECT_EQ(saved.value("custom"), QJsonValue(1));
    EXPECT_EQ(saved.value("access_token"), QJsonValue(""));
    EXPECT_DOUBLE_EQ(saved.value("quota_updated_at").toDouble(), scheduler.now().toSecsSinceEpoch());
}

// A clean-up that keeps the text waiting gives way to it within seconds.
TEST_F(QivTypeTextOptimizerTest, NoReplyWithinSecondsGivesTheRawTextBack)
{
    signIn();
    server.answer(kPath, StubHttpServer::Answer::silent());
    std::optional<QString> result;
    optimizer->processIfEnabled(QStringLiteral("raw"), [&result](const QString& text) { result = text; });
    ASSERT_TRUE(waitForEvents([&] { return server.countFor(kPath) == 1; }, 10s));
    // Stops at 5.999 seconds on the manual clock, where nothing may have come back, so the next
    // millisecond alone brings the timeout. The 50 ms below are real time, giving an early
    // callback the chance to show itself.
    scheduler.advance(QivTypeTextOptimizer::kRequestTimeout - 1ms);
    EXPECT_FALSE(waitForEvents([&] { return result.has_value(); }, 50ms));
    scheduler.advance(1ms);
    ASSERT_TRUE(waitForEvents([&] { return result.has_value(); }, 10s));
    EXPECT_EQ(*result, QStringLiteral("raw"));
    EXPECT_LE(QivTypeTextOptimizer::kRequestTimeout, 10s);
    // The 6 is spelt out here, so a change to kRequestTimeout has to change this text as well.
    EXPECT_EQ(optimizer->statusMessage().toStdString(), "QivType 6 秒内没有回应，已写入原始转写。");
}

// The checks run as switch, validity, token, address. With both token and validity missing, the
// run reports an expired sign-in, whereas the state line looks at the token first and says not
// signed in. A Unix time is no valid date even when it lies ahead: 1767300000 is 20:40 on the
// clock's own day.
TEST_F(QivTypeTextOptimizerTest, RefusalsComeInOrderWithoutARequest)
{
    const struct {
        const char* name;
        QJsonObject file;
        QString token;
        // Empty keeps the stub as the base. That one is plain http on loopback and accepted; the
        // same scheme to a remote host is refused.
        QString base;
        const char* status;
    } cases[] = {
        {"off", {{"typeless_enabled", "2"}}, "t", {}, "QivType 未启用，直接写入原始转写。"},
        {"neither token nor validity", {{"typeless_enabled", true}}, "", {}, "QivType 登录已过期，直接写入原始转写。"},
        {"unix time", {{"typeless_enabled", true}, {"token_valid_until", 1767300000}}, "t", {},
         "QivType 登录已过期，直接写入原始转写。"},
        {"no token", {{"typeless_enabled", true}, {"token_valid_until", "2026-01-02 00:00:00"}}, " ", {},
         "QivType 缺少登录令牌，直接写入原始转写。"},
        {"remote plain http",
         {{"typeless_enabled", true}, {"token_valid_until", "2026-01-02 00:00:00"}}, "t", "http://cloud.example",
         "QivType 云端地址无效，直接写入原始转写。"},
        {"no url", {{"typeless_enabled", true}, {"token_valid_until", "2026-01-02 00:00:00"}}, "t", "https://bad host",
         "QivType 云端地址无效，直接写入原始转写。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.file);
        open();
        // Set for every row, even to an empty string, because the store outlives open() and would
        // still hold the token of the row before.
        optimizer->patchCloudToken(c.token);
        // Lives for one iteration, after which the stub is the base again.
        std::optional<CloudBaseOverride> override;
        if (!c.base.isEmpty())
            override.emplace(c.base);
        EXPECT_EQ(run(QStringLiteral(" raw ")), QStringLiteral(" raw "));
        EXPECT_EQ(optimizer->statusMessage(), QString::fromUtf8(c.status));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(QivTypeTextOptimizerTest, ABlankTranscriptComesBackUntouched)
{
    signIn();
    const QString before = optimizer->statusMessage();
    QSignalSpy status(optimizer.get(), &QivTypeTextOptimizer::statusMessageChanged);
    // Loading a missing file would write the defaults, as the first start does, so its continued
    // absence shows that a blank transcript is returned before the config is looked at.
    QFile::remove(home.file(QString::fromLatin1(kFile)));
    EXPECT_EQ(run(QStringLiteral(" \n\t")), QStringLiteral(" \n\t"));
    EXPECT_EQ(status.count(), 0);
    EXPECT_FALSE(home.exists(QString::fromLatin1(kFile))) << "nothing was read";
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(QivTypeTextOptimizerTest, ABrokenFileReadsAsTheDefaultsAndIsLeftAlone)
{
    home.write(QString::fromLatin1(kFile), "[1, 2");
    open();
    // Opening must not replace a file it cannot parse with defaults, although it creates one that
    // is missing.
    EXPECT_EQ(home.read(QString::fromLatin1(kFile)), QByteArray("[1, 2"));
    EXPECT_EQ(optimizer->statusMessage(), QStringLiteral("QivType 未启用。"));
    // The first deliberate change does overwrite the broken content, and the file is valid JSON
    // from then on.
    optimizer->setEnabled(true);
    EXPECT_EQ(file().value("typeless_enabled"), QJsonValue(true));
}
