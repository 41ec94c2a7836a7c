#include "voice/TranscriptionRecognitionTask.h"
#include "voice/TranscriptionSpeechRecognizer.h"

#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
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

class TranscriptionSpeechRecognizerTest : public ::testing::Test {
protected:
    TempHome home;
    ManualScheduler scheduler;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    SecretStore secrets{nullptr, SecretKeys::preloaded(), scheduler};
    StubHttpServer server;
    TranscriptionSpeechRecognizer recognizer{{scheduler, *defaults, &secrets}};

    std::optional<Result> result;
    std::optional<QString> error;

    TranscriptionSpeechRecognizerTest()
    {
        secrets.start();
        defaults->setString(TranscriptionSpeechRecognizer::kBaseURLKey, server.baseUrl() + "/");
    }

    std::shared_ptr<SpeechRecognitionTask> start(const QLocale& locale = QLocale(QLocale::Chinese, QLocale::China))
    {
        return recognizer.start(locale, {[this](const Result& r) { result = r; },
                                         [this](const QString& e) { error = e; }});
    }
    bool answered() { return waitForEvents([this] { return result || error; }, 10s); }
};

// The body a client sends, with the boundary it chose.
QByteArray multipart(const QByteArray& boundary, const QByteArray& wav, const QList<std::pair<QByteArray, QByteArray>>& fields)
{
    QByteArray body = "--" + boundary
                      + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
                        "Content-Type: audio/wav\r\n\r\n"
                      + wav + "\r\n";
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    return body + "--" + boundary + "--\r\n";
}

}  // namespace

TEST_F(TranscriptionSpeechRecognizerTest, SendsTheRecordingAsOneWavAndTakesTheTextAsFinal)
{
    secrets.setValue(SecretKeys::speechTranscriptionKey(), QStringLiteral(" key "));
    server.answer(kTranscriptionsPath, StubHttpServer::Answer::json(200, QStringLiteral(R"({"text":" 你好 "})").toUtf8()));
    const auto task = start();
    ASSERT_TRUE(task);
    task->appendAudio(QByteArray("\x01\x00\x02\x00", 4));
    task->appendAudio(QByteArray("\xff\x7f", 2));
    task->endAudio();
    task->appendAudio(QByteArray("\x05\x00", 2));  // after the end: ignored
    ASSERT_TRUE(answered());
    EXPECT_EQ(result, (Result{QStringLiteral("你好"), true}));
    EXPECT_FALSE(error);

    ASSERT_EQ(server.requests().size(), 1);
    const StubHttpServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, kTranscriptionsPath);
    EXPECT_EQ(request.header("Authorization"), "Bearer key");
    const QByteArray type = request.header("Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.toStdString();
    const QByteArray boundary = type.mid(type.indexOf('=') + 1);
    const QByteArray pcm("\x01\x00\x02\x00\xff\x7f", 6);
    EXPECT_EQ(request.body, multipart(boundary, TranscriptionRecognitionTask::wavFile(pcm),
                                      {{"model", "whisper-1"}, {"language", "zh"}, {"response_format", "json"}}));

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
    defaults->setString(TranscriptionSpeechRecognizer::kLanguageKey, QString());
    server.answer(kTranscriptionsPath, StubHttpServer::Answer::json(200, R"({"text":""})"));
    const auto task = start(QLocale(QLocale::English));
    task->endAudio();
    ASSERT_TRUE(answered());
    EXPECT_EQ(result, (Result{QString(), true}));
    const StubHttpServer::Request& request = server.requests().first();
    EXPECT_FALSE(request.hasHeader("Authorization"));
    const QByteArray type = request.header("Content-Type");
    EXPECT_EQ(request.body, multipart(type.mid(type.indexOf('=') + 1), TranscriptionRecognitionTask::wavFile({}),
                                      {{"model", "large-v3"}, {"response_format", "json"}}));
}

TEST_F(TranscriptionSpeechRecognizerTest, FailuresBecomeErrors)
{
    const struct {
        const char* name;
        StubHttpServer::Answer answer;
        const char* error;
    } cases[] = {
        {"server error", StubHttpServer::Answer::json(500, R"({"text":"x"})"), "HTTP 500"},
        {"no text", StubHttpServer::Answer::json(200, R"({"error":"x"})"), "HTTP 200 without a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        result.reset();
        error.reset();
        server.answer(kTranscriptionsPath, c.answer);
        const auto task = start();
        task->endAudio();
        ASSERT_TRUE(answered());
        EXPECT_FALSE(result);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

TEST_F(TranscriptionSpeechRecognizerTest, NoReplyWithinTheGraceIsAnErrorAndACancelledTaskStaysQuiet)
{
    EXPECT_EQ(recognizer.finalResultGrace(), TranscriptionSpeechRecognizer::kTimeout);
    server.answer(kTranscriptionsPath, StubHttpServer::Answer::silent());
    const auto task = start();
    task->endAudio();
    ASSERT_TRUE(waitForEvents([&] { return server.countFor(kTranscriptionsPath) == 1; }, 10s));
    scheduler.advance(TranscriptionSpeechRecognizer::kTimeout);
    ASSERT_TRUE(answered());
    EXPECT_EQ(error, QStringLiteral("no reply within 30 s"));

    error.reset();
    const auto cancelled = start();
    cancelled->endAudio();
    ASSERT_TRUE(waitForEvents([&] { return server.countFor(kTranscriptionsPath) == 2; }, 10s));
    cancelled->cancel();
    server.releaseSilent(StubHttpServer::Answer::json(200, R"({"text":"late"})"));
    scheduler.advance(TranscriptionSpeechRecognizer::kTimeout);
    EXPECT_FALSE(waitForEvents([&] { return result || error; }, 100ms));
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
        if (!c.endpoint) {
            EXPECT_FALSE(start());
        }
    }
    defaults->remove(TranscriptionSpeechRecognizer::kBaseURLKey);
    EXPECT_FALSE(recognizer.isReady());
}
