/*
 * Collects audio under a lock, sends it once when the audio ends, and turns the HTTP reply into
 * one call of either the result or the error handler. Ending and cancelling both close the buffer,
 * so audio that comes later is dropped. The reply callback goes to finish for an answered request
 * and to fail otherwise, and both empty the handlers before calling one. Cancelling empties them
 * too, which silences whatever is still under way.
 */
#include "voice/TranscriptionRecognitionTask.h"

#include "cloud/HttpExchange.h"
#include "platform/WavFile.h"
#include "voice/DictationBounds.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QNetworkRequest>
#include <QUuid>

namespace {

void destroyLater(HttpExchange* exchange)
{
    // It may be in the middle of delivering a reply when its task goes.
    if (exchange)
        exchange->deleteLater();
}

void appendField(QByteArray& body, const QByteArray& boundary, const char* name, const QString& value)
{
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value.toUtf8()
            + "\r\n";
}

}  // namespace

TranscriptionRecognitionTask::TranscriptionRecognitionTask(Scheduler& scheduler, Request request, Handlers handlers)
    : m_scheduler(scheduler)
    , m_request(std::move(request))
    , m_handlers(std::move(handlers))
    , m_exchange(nullptr, &destroyLater)
{
}

TranscriptionRecognitionTask::~TranscriptionRecognitionTask() = default;

QByteArray TranscriptionRecognitionTask::wavFile(const QByteArray& pcm) { return WavFile::of16kMono(pcm); }

void TranscriptionRecognitionTask::appendAudio(const QByteArray& pcm)
{
    // The lock guards the buffer and its two flags, so audio may arrive on another thread than the
    // one that ends or cancels the recording.
    const QMutexLocker lock(&m_audioLock);
    if (!m_audioEnded && !m_cancelled)
        m_audio += pcm;
}

void TranscriptionRecognitionTask::endAudio()
{
    QByteArray audio;
    {
        const QMutexLocker lock(&m_audioLock);
        if (m_audioEnded || m_cancelled)
            return;
        // Setting the flag and taking the buffer under one lock means that a second call sends
        // nothing and no late audio is half included. The body is built after the lock is
        // released, so appendAudio does not wait for it.
        m_audioEnded = true;
        audio.swap(m_audio);
    }

    // A random boundary makes it practically impossible for the audio bytes to contain the
    // delimiter.
    const QByteArray boundary = "qivlet-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray body;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
            + "Content-Type: audio/wav\r\n\r\n" + wavFile(audio) + "\r\n";
    appendField(body, boundary, "model", m_request.model);
    if (!m_request.language.isEmpty())
        appendField(body, boundary, "language", m_request.language);
    appendField(body, boundary, "response_format", QStringLiteral("json"));
    body += "--" + boundary + "--\r\n";

    QNetworkRequest request(m_request.url);
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    if (!m_request.key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_request.key.toUtf8());

    m_exchange.reset(new HttpExchange(m_scheduler));
    // The exchange belongs to this task, so a strong pointer in its callback would form a cycle.
    // The task must be owned by a shared_ptr: otherwise this pointer is empty and the reply is
    // dropped.
    const std::weak_ptr<TranscriptionRecognitionTask> weak = weak_from_this();
    m_exchange->send(
        request, "POST", body, m_request.timeout,
        [weak](const HttpExchange::Reply& reply) {
            const auto self = weak.lock();
            if (!self || self->m_cancelled)
                return;
            if (reply.answered())
                self->finish(reply.status, reply.body);
            else
                self->fail(self->failureText(reply.failure, reply.errorString));
        },
        DictationBounds::kReplyBytes);
}

QString TranscriptionRecognitionTask::failureText(HttpExchange::Reply::Failure failure, const QString& detail) const
{
    using Failure = HttpExchange::Reply::Failure;
    // The timeout is shown in whole seconds, so 30000 ms reads as 30. The cases that break share
    // the general message below, which carries the exchange's own detail.
    switch (failure) {
    case Failure::timedOut:
        return QStringLiteral("转写服务 %1 秒内没有回应").arg(m_request.timeout.count() / 1000);
    case Failure::tlsFailed:
        return QStringLiteral("转写服务的证书未通过验证，已拒绝连接");
    case Failure::redirectRefused:
        return QStringLiteral("转写服务把请求转向了别的地址，已拒绝");
    case Failure::cutOff:
        return QStringLiteral("转写服务的回复中途断开，没有收全");
    case Failure::tooLarge:
        return QStringLiteral("转写服务的回复超过 %1 KB，已拒绝").arg(DictationBounds::kReplyBytes / 1024);
    case Failure::network:
    case Failure::none:
        break;
    }
    return QStringLiteral("连不上转写服务 %1（%2）").arg(m_request.url.authority(), detail);
}

void TranscriptionRecognitionTask::finish(int status, const QByteArray& body)
{
    // Both statuses concern the key; whether one was sent decides if the user is told to store a
    // key or that theirs was refused.
    if (status == 401 || status == 403)
        return fail(m_request.key.isEmpty()
                        ? QStringLiteral("转写服务要求密钥（HTTP %1）：请把密钥存入密钥环").arg(status)
                        : QStringLiteral("转写服务拒绝了密钥（HTTP %1）").arg(status));
    if (status != 200)
        return fail(QStringLiteral("转写服务出错（HTTP %1）").arg(status));
    // A body that is no JSON, no object or has no "text" ends up as a value that is not a string,
    // so one check covers them all. An empty string passes and is delivered as an empty
    // transcript.
    const QJsonValue text = QJsonDocument::fromJson(body).object().value(QLatin1String("text"));
    if (!text.isString())
        return fail(QStringLiteral("转写服务的回复不是转写结果"));
    const QString transcript = text.toString().trimmed();
    if (transcript.size() > DictationBounds::kTextCharacters)
        return fail(QStringLiteral("转写结果超过 %1 个字符，已拒绝").arg(DictationBounds::kTextCharacters));
    // The handlers are moved out first, so a handler that calls back into this task cannot cause a
    // second report.
    const Handlers handlers = std::exchange(m_handlers, {});
    if (handlers.result)
        handlers.result({transcript, true});
}

void TranscriptionRecognitionTask::fail(const QString& description)
{
    const Handlers handlers = std::exchange(m_handlers, {});
    if (handlers.error)
        handlers.error(description);
}

void TranscriptionRecognitionTask::cancel()
{
    {
        const QMutexLocker lock(&m_audioLock);
        m_cancelled = true;
        m_audio.clear();
    }
    m_handlers = {};
    // The deleter only schedules the deletion, so cancelling from within the exchange's own
    // callback is possible. A reply delivered before the deletion is stopped by the m_cancelled
    // check.
    m_exchange.reset();
}
