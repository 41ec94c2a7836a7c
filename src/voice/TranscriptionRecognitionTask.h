#pragma once

#include "cloud/HttpExchange.h"
#include "platform/SpeechRecognitionTask.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class Scheduler;

// One recording for the transcription server: the audio is kept until it ends,
// then sent as a WAV file in one multipart request; the reply's "text" becomes
// the final result, anything else an error that names what went wrong in the
// user's words (the key refused, the server silent, a reply that is no
// transcription, ...). The reply is read within DictationBounds.
class TranscriptionRecognitionTask final : public SpeechRecognitionTask,
                                           public std::enable_shared_from_this<TranscriptionRecognitionTask> {
public:
    struct Request {
        QUrl url;
        QString model;
        QString language;  // empty: not sent
        QString key;       // empty: no Authorization header
        std::chrono::milliseconds timeout;
    };

    TranscriptionRecognitionTask(Scheduler& scheduler, Request request, Handlers handlers);
    ~TranscriptionRecognitionTask() override;

    void appendAudio(const QByteArray& pcm) override;
    void endAudio() override;
    void cancel() override;

    // 16 kHz mono 16-bit PCM in a RIFF/WAVE file.
    static QByteArray wavFile(const QByteArray& pcm);

private:
    void finish(int status, const QByteArray& body);
    QString failureText(HttpExchange::Reply::Failure failure, const QString& detail) const;
    void fail(const QString& description);

    Scheduler& m_scheduler;
    Request m_request;
    Handlers m_handlers;
    QMutex m_audioLock;
    QByteArray m_audio;
    bool m_audioEnded = false;
    bool m_cancelled = false;
    std::unique_ptr<HttpExchange, void (*)(HttpExchange*)> m_exchange;
};
