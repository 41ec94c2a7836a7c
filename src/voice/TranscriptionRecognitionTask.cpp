#include "voice/TranscriptionRecognitionTask.h"

#include "cloud/HttpExchange.h"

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

void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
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

QByteArray TranscriptionRecognitionTask::wavFile(const QByteArray& pcm)
{
    const quint32 dataSize = quint32(pcm.size());
    const quint32 byteRate = kSampleRate * kChannels * kBytesPerSample;
    QByteArray out;
    out.reserve(44 + pcm.size());
    out += "RIFF";
    appendLittleEndian(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    appendLittleEndian(out, 16, 4);  // the format chunk's size
    appendLittleEndian(out, 1, 2);   // PCM
    appendLittleEndian(out, kChannels, 2);
    appendLittleEndian(out, kSampleRate, 4);
    appendLittleEndian(out, byteRate, 4);
    appendLittleEndian(out, kChannels * kBytesPerSample, 2);
    appendLittleEndian(out, 8 * kBytesPerSample, 2);
    out += "data";
    appendLittleEndian(out, dataSize, 4);
    out += pcm;
    return out;
}

void TranscriptionRecognitionTask::appendAudio(const QByteArray& pcm)
{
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
        m_audioEnded = true;
        audio.swap(m_audio);
    }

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
    const std::weak_ptr<TranscriptionRecognitionTask> weak = weak_from_this();
    m_exchange->send(request, "POST", body, m_request.timeout, [weak](const HttpExchange::Reply& reply) {
        const auto self = weak.lock();
        if (!self || self->m_cancelled)
            return;
        if (reply.failure == HttpExchange::Reply::Failure::timedOut)
            self->fail(QStringLiteral("no reply within %1 s").arg(self->m_request.timeout.count() / 1000));
        else if (!reply.answered())
            self->fail(QStringLiteral("no reply: ") + reply.errorString);
        else
            self->finish(reply.status, reply.body);
    });
}

void TranscriptionRecognitionTask::finish(int status, const QByteArray& body)
{
    if (status != 200)
        return fail(QStringLiteral("HTTP %1").arg(status));
    const QJsonValue text = QJsonDocument::fromJson(body).object().value(QLatin1String("text"));
    if (!text.isString())
        return fail(QStringLiteral("HTTP 200 without a text"));
    const Handlers handlers = std::exchange(m_handlers, {});
    if (handlers.result)
        handlers.result({text.toString().trimmed(), true});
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
    m_exchange.reset();
}
