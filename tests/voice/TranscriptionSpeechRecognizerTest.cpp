/*
 * Runs the transcription recognizer against a local stub HTTP server and checks the request it
 * sends and the outcome it reports. A test stores settings, sets the server's answer, starts a
 * task, ends its audio and pumps events until a callback has filled the result or the error. One
 * recognizer serves the whole test, so address, key and model can change between tasks. The
 * time-out runs on a scheduler that the test moves by hand, while the network exchange takes real
 * time.
 */
#include "voice/TranscriptionRecognitionTask.h"
#include "voice/TranscriptionSpeechRecognizer.h"

#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "support/SourceTree.h"
#include "support/StubHttpServer.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

const QByteArray kTranscriptionsPath = "/v1/audio/transcriptions";
using Result = SpeechRecognitionTask::Result;

// Holds the recognizer with what it depends on, and the latest outcome. The recognizer is built
// from the scheduler, the defaults and the secrets, so these must stay declared before it: members
// are built in that order and destroyed in reverse.
class TranscriptionSpeechRecognizerTest : public ::testing::Test {
protected:
    TempHome home;
    ManualScheduler scheduler;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    SecretStore secrets{nullptr, SecretKeys::preloaded(), scheduler};
    StubHttpServer server;
    TranscriptionSpeechRecognizer recognizer{{scheduler, *defaults, &secrets}};

    // Both stay empty until a callback runs. A test that starts several tasks has to reset them,
    // or it would see the outcome of the task before.
    std::optional<Result> result;
    std::optional<QString> error;

    TranscriptionSpeechRecognizerTest()
    {
        secrets.start();
        // The added slash makes the tests also show that a trailing slash in the setting does not
        // end up doubled in the request path.
        defaults->setString(TranscriptionSpeechRecognizer::kBaseURLKey, server.baseUrl() + "/");
    }

    // The default locale is the source of the language field "zh" that the first test expects. The
    // callbacks capture the fixture, so they write to its members.
    std::shared_ptr<SpeechRecognitionTask> start(const QLocale& locale = QLocale(QLocale::Chinese, QLocale::China))
    {
        return recognizer.start(locale, {[this](const Result& r) { result = r; },
                                         [this](const QString& e) { error = e; }});
    }
    // Returns true as soon as either callback has run, and false if neither has within 10 seconds
    // of real time.
    bool answered() { return waitForEvents([this] { return result || error; }, 10s); }
};

// The body a client sends, with the boundary it chose.
QByteArray multipart(const QByteArray& boundary, const QByteArray& wav, const QList<std::pair<QByteArray, QByteArray>>& fields)
{
    QByteArray body = "--" + boundary
                      + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
                        "Content-Type: audio/wav\r\n\r\n"
                      + wav + "\r\n";
    // The fields are written in the order given. The tests compare whole bodies byte for byte, so
    // the lists they pass must follow the order in which the recognizer sends them.
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    return body + "--" + boundary + "--\r\n";
}

}  // namespace

TEST_F(TranscriptionSpeechRecognizerTest, SendsTheRecordingAsOneWavAndTakesTheTextAsFinal)
{
    // The blanks around the key must be gone from the header: the request below carries "Bearer
    // key".
    secrets.setValue(SecretKeys::speechTranscriptionKey(), QStringLiteral(" key "));
    server.answer(kTranscriptionsPath, StubHttpServer::Answer::json(200, QStringLiteral(R"({"text":" 你好 "})").toUtf8()));
    const auto task = start();
    ASSERT_TRUE(task);
    // The lengths are given because the samples contain zero bytes, at which a QByteArray made
    // from a plain literal would end.
    task->appendAudio(QByteArray("\x01\x00\x02\x00", 4));
    task->appendAudio(QByteArray("\xff\x7f", 2));
    task->endAudio();
    task->appendAudio(QByteArray("\x05\x00", 2));  // after the end: ignored
    ASSERT_TRUE(answered());
    // The text arrives trimmed and marked as final, as the one result of the recording.
    EXPECT_EQ(result, (Result{QStringLiteral("你好"), true}));
    EXPECT_FALSE(error);

    // Two pieces of audio still make a single request.
    ASSERT_EQ(server.requests().size(), 1);
    const StubHttpServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, kTranscriptionsPath);
    EXPECT_EQ(request.header("Authorization"), "Bearer key");
    const QByteArray type = request.header("Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.toStdString();
    // The client picks its own boundary, so it is read from the header and used to build the
    // expected body.
    const QByteArray boundary = type.mid(type.indexOf('=') + 1);
    // The two pieces joined in order, without the one appended after the end: 6 bytes, or three
    // 16-bit samples.
    const QByteArray pcm("\x01\x00\x02\x00\xff\x7f", 6);
    EXPECT_EQ(request.body, multipart(boundary, TranscriptionRecognitionTask::wavFile(pcm),
                                      {{"model", "whisper-1"}, {"language", "zh"}, {"response_format", "json"}}));

    // The body check above uses wavFile on both sides and would miss a wrong header, so the header
    // is checked here by offset. Numbers are little-endian: 80 3e 00 00 is 0x3e80, or 16000, and
    // the data size at offset 40 is 6. The samples start at 44.
    const QByteArray wav = TranscriptionRecognitionTask::wavFile(pcm);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.mid(22, 2), QByteArray("\x01\x00", 2)) << "mono";
    EXPECT_EQ(wav.mid(24, 4), QByteArray("\x80\x3e\x00\x00", 4)) << "16 kHz";
    EXPECT_EQ(wav.mid(40, 4), QByteArray("\x06\x00\x00\x00", 4));
    EXPECT_EQ(wav.mid(44), pcm);
}

TEST_F(TranscriptionSpeechRecognizerTest, StoredSettingsNameTheModelAndLanguageAndNoKeyMeansNoBearer)
{
    defaults->setString(TranscriptionSpeechRecognizer::kModelKey, QStringLiteral("large-v3"));
    // A language stored as empty is not the same as none stored: the expected body has no language
    // field at all, although the locale is English.
    defaults->setString(TranscriptionSpeechRecognizer::kLanguageKey, QString());
    server.answer(kTranscriptionsPath, StubHttpServer::Answer::json(200, R"({"text":""})"));
    const auto task = start(QLocale(QLocale::English));
    // No audio was appended, yet the request is still sent, with a WAV that has a header and no
    // samples.
    task->endAudio();
    ASSERT_TRUE(answered());
    // An empty text in a well-formed reply is a final result and not an error.
    EXPECT_EQ(result, (Result{QString(), true}));
    const StubHttpServer::Request& request = server.requests().first();
    EXPECT_FALSE(request.hasHeader("Authorization"));
    const QByteArray type = request.header("Content-Type");
    EXPECT_EQ(request.body, multipart(type.mid(type.indexOf('=') + 1), TranscriptionRecognitionTask::wavFile({}),
                                      {{"model", "large-v3"}, {"response_format", "json"}}));
}

// Each way a server fails is named as what it is, in the user's words.
TEST_F(TranscriptionSpeechRecognizerTest, EachFailureIsNamedAsWhatItIs)
{
    // The target of the redirect case. It has to be a different server, so that its request count
    // shows whether the redirect was followed.
    StubHttpServer other;
    const QString authority = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    // A status other than 200 decides before the body does: the 500 reply has a text field, but
    // its text must not be taken. A 401 is worded by whether a key was sent, as refused with one
    // and as wanted without.
    const struct {
        const char* name;
        StubHttpServer::Answer answer;
        QString key;
        QString error;
    } cases[] = {
        {"server error", StubHttpServer::Answer::json(500, R"({"text":"x"})"), {}, "转写服务出错（HTTP 500）"},
        {"key refused", StubHttpServer::Answer::json(401, R"({"error":"bad key"})"), "k", "转写服务拒绝了密钥（HTTP 401）"},
        {"key wanted", StubHttpServer::Answer::json(401, "{}"), {}, "转写服务要求密钥（HTTP 401）：请把密钥存入密钥环"},
        {"no text", StubHttpServer::Answer::json(200, R"({"error":"x"})"), {}, "转写服务的回复不是转写结果"},
        {"malformed", StubHttpServer::Answer::json(200, R"({"text":"你好)"), {}, "转写服务的回复不是转写结果"},
        {"a web page", StubHttpServer::Answer::html(200, "<html><body>Welcome</body></html>"), {},
         "转写服务的回复不是转写结果"},
        // A body cut off in the middle is no whole reply, though what came may parse.
        {"cut off", StubHttpServer::Answer::cutOff(R"({"text":"你好"})", 4000), {}, "转写服务的回复中途断开，没有收全"},
        {"no answer", StubHttpServer::Answer::close(), {},
         "连不上转写服务 " + authority + "（Connection closed）"},
        {"redirected away", {StubHttpServer::Answer::Kind::Reply, 307, {}, other.baseUrl().toUtf8() + "/v1/audio/transcriptions"},
         {}, "转写服务把请求转向了别的地址，已拒绝"},
        {"too long a text", StubHttpServer::Answer::json(200, R"({"text":")" + QByteArray(20000, 'a') + R"("})"), {},
         "转写结果超过 16384 个字符，已拒绝"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these resets answered() would return at once with the outcome of the case
        // before.
        result.reset();
        error.reset();
        // The key is set for each case, also to none. Otherwise the "k" of the refused case would
        // stay stored and the next 401 would be reported as a refused key too.
        secrets.setValue(SecretKeys::speechTranscriptionKey(), c.key);
        server.answer(kTranscriptionsPath, c.answer);
        const auto task = start();
        task->endAudio();
        ASSERT_TRUE(answered());
        EXPECT_FALSE(result);
        // A missing error compares as an empty text, so the failure shows the expected message
        // instead of reading an empty optional.
        EXPECT_EQ(error.value_or(QString()).toStdString(), c.error.toStdString());
    }
    EXPECT_EQ(other.requests().size(), 0) << "nothing follows a redirect to another server";
}

// A reply is read only within its bound: one that says or shows it is longer is
// refused without being kept.
TEST_F(TranscriptionSpeechRecognizerTest, AReplyPastItsBoundIsRefusedUnread)
{
    // Both bodies are larger than the bound of 256 KB, or 262144 bytes: one is a stream of 8 MB,
    // the other 300 KB of blanks, or 307200 bytes.
    for (const StubHttpServer::Answer& answer :
         {StubHttpServer::Answer::stream(8 * 1024 * 1024), StubHttpServer::Answer::json(200, QByteArray(300 * 1024, ' '))}) {
        result.reset();
        error.reset();
        server.answer(kTranscriptionsPath, answer);
        const auto task = start();
        task->endAudio();
        ASSERT_TRUE(answered());
        EXPECT_EQ(error.value_or(QString()).toStdString(), "转写服务的回复超过 256 KB，已拒绝");
    }
}

TEST_F(TranscriptionSpeechRecognizerTest, ACertificateNotTrustedIsRefused)
{
    StubHttpServer tls(SourceTree::path(QStringLiteral("tests/cloud/fixtures/stub-server.pem")),
                       SourceTree::path(QStringLiteral("tests/cloud/fixtures/stub-server.key")));
    // The reply itself would be accepted, so the certificate is the only reason left for the
    // error.
    tls.answer(kTranscriptionsPath, StubHttpServer::Answer::json(200, R"({"text":"x"})"));
    // Replaces the plain HTTP address that the fixture stored.
    defaults->setString(TranscriptionSpeechRecognizer::kBaseURLKey, tls.baseUrl());
    const auto task = start();
    task->endAudio();
    ASSERT_TRUE(answered());
    EXPECT_EQ(error.value_or(QString()).toStdString(), "转写服务的证书未通过验证，已拒绝连接");
}

TEST_F(TranscriptionSpeechRecognizerTest, ASilentServerIsToldAsOneBeforeTheGraceEnds)
{
    // The final result is waited for longer than the reply, so that the reply's own
    // time-out is what the user hears of.
    EXPECT_GT(recognizer.finalResultGrace(), std::chrono::milliseconds(TranscriptionSpeechRecognizer::kTimeout));
    server.answer(kTranscriptionsPath, StubHttpServer::Answer::silent());
    const auto task = start();
    task->endAudio();
    // The clock is moved only after the server has the request, so the time-out falls in the wait
    // for the reply and not before the request is out.
    ASSERT_TRUE(waitForEvents([&] { return server.countFor(kTranscriptionsPath) == 1; }, 10s));
    // Moves the manual clock by the full time-out, the 30 seconds named in the message, without
    // waiting for them.
    scheduler.advance(TranscriptionSpeechRecognizer::kTimeout);
    ASSERT_TRUE(answered());
    EXPECT_EQ(error.value_or(QString()).toStdString(), "转写服务 30 秒内没有回应");

    error.reset();
    const auto cancelled = start();
    cancelled->endAudio();
    // The count runs over the whole test, so the second task's request brings it to 2.
    ASSERT_TRUE(waitForEvents([&] { return server.countFor(kTranscriptionsPath) == 2; }, 10s));
    // After the cancel both ways to an outcome are tried, the late reply and the time-out, and
    // neither may reach a callback.
    cancelled->cancel();
    server.releaseSilent(StubHttpServer::Answer::json(200, R"({"text":"late"})"));
    scheduler.advance(TranscriptionSpeechRecognizer::kTimeout);
    // False is the wanted answer here: events were handled for 100 ms and no callback ran.
    EXPECT_FALSE(waitForEvents([&] { return result || error; }, 100ms));
}

TEST_F(TranscriptionSpeechRecognizerTest, AnAddressNotReadySaysWhy)
{
    // An empty reason means that the address can be used. The others tell apart an address not
    // set, plain http to another host, and a scheme that is not supported.
    const struct {
        const char* base;
        const char* why;
    } cases[] = {
        {"", "还没有设置转写服务的地址（qivlet.speech.transcriptionBaseURL）。"},
        {"http://192.168.1.5:8000", "转写服务的地址 http://192.168.1.5:8000 不安全，已拒绝：其他主机请用 https://，http:// 只用于本机。"},
        {"ftp://127.0.0.1", "转写服务的地址 ftp://127.0.0.1 无效。"},
        {"http://127.0.0.1:8000", ""},
    };
    for (const auto& c : cases) {
        defaults->setString(TranscriptionSpeechRecognizer::kBaseURLKey, QString::fromUtf8(c.base));
        EXPECT_EQ(recognizer.unavailableReason().toStdString(), c.why) << c.base;
    }
}

TEST_F(TranscriptionSpeechRecognizerTest, OnlyASecureOrLocalServerIsReady)
{
    const struct {
        const char* base;
        const char* endpoint;
    } cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"http://192.168.1.5:8000", nullptr},
        {"http://transcribe.example", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"http://localhost:8000/", "http://localhost:8000/v1/audio/transcriptions"},
        {"http://[::1]:9000", "http://[::1]:9000/v1/audio/transcriptions"},
        {" transcribe.example/api// ", "https://transcribe.example/api/v1/audio/transcriptions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        defaults->setString(TranscriptionSpeechRecognizer::kBaseURLKey, QString::fromUtf8(c.base));
        EXPECT_EQ(recognizer.isReady(), c.endpoint != nullptr);
        EXPECT_EQ(recognizer.endpoint(), c.endpoint ? std::optional<QUrl>(QUrl(QString::fromUtf8(c.endpoint)))
                                                    : std::nullopt);
        // With an unusable address start() gives no task, so a caller has to check for null before
        // it appends audio.
        if (!c.endpoint) {
            EXPECT_FALSE(start());
        }
    }
    // A setting that is absent counts as not ready, just like a blank one.
    defaults->remove(TranscriptionSpeechRecognizer::kBaseURLKey);
    EXPECT_FALSE(recognizer.isReady());
}
