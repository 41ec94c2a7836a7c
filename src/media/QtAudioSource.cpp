/*
 * Records from the default microphone on a worker thread and passes the sink byte chunks of one
 * fixed size. The outer object makes a Capture on the first start, moves it to m_thread and then
 * reaches it through blocking queued calls, so opening, reading and closing the stream all happen
 * on that thread. The sink runs there too: a start or stop called from inside it would wait for
 * its own thread forever.
 */
#include "media/QtAudioSource.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QMediaDevices>

// The capture thread's side: owns the Qt source and the chunk being filled.
class QtAudioSource::Capture : public QObject {
public:
    QString start(Sink sink)
    {
        // A restart first flushes the old recording's tail to the old sink, before the new sink
        // replaces it.
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return QStringLiteral("没有可用的麦克风");
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_source = std::make_unique<QAudioSource>(device, format);
        m_source->setBufferSize(kBytesPerChunk * 4);
        QIODevice* input = m_source->start();
        if (!input || m_source->error() != QAudio::NoError || m_source->state() == QAudio::StoppedState) {
            const QString error = describe(m_source->error());
            // The error is read before the source is destroyed; with m_source null again, a later
            // stop() has nothing to do.
            m_source.reset();
            return error;
        }
        m_sink = std::move(sink);
        m_input = input;
        QObject::connect(input, &QIODevice::readyRead, this, [this] { drain(); });
        return {};
    }

    void stop()
    {
        if (!m_source)
            return;
        // What was captured, down to the last partial chunk, still goes out.
        drain();
        // Less than one chunk is left here. The exchange empties the buffer, so the next recording
        // starts without old bytes.
        if (!m_pending.isEmpty())
            m_sink(std::exchange(m_pending, {}));
        m_source->stop();
        m_source.reset();
        m_input = nullptr;
        m_sink = {};
    }

private:
    static QString describe(QAudio::Error error)
    {
        switch (error) {
        case QAudio::OpenError:
            return QStringLiteral("麦克风无法打开");
        case QAudio::IOError:
            return QStringLiteral("麦克风读取出错");
        case QAudio::UnderrunError:
        case QAudio::FatalError:
        case QAudio::NoError:
            break;
        }
        return QStringLiteral("麦克风无法开始录音");
    }

    void drain()
    {
        m_pending += m_input->readAll();
        // With 2,048-byte chunks (1,024 frames of 2 bytes), 5,000 pending bytes give two chunks
        // and leave 904 for the next read.
        while (m_pending.size() >= kBytesPerChunk) {
            m_sink(m_pending.first(kBytesPerChunk));
            m_pending.remove(0, kBytesPerChunk);
        }
    }

    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_input = nullptr;  // the source's
    Sink m_sink;
    QByteArray m_pending;
};

QtAudioSource::QtAudioSource()
{
    m_thread.setObjectName(QStringLiteral("audio capture"));
}

QtAudioSource::~QtAudioSource() { shutDown(); }

void QtAudioSource::shutDown()
{
    // Runs on quit and again from the destructor; the null pointer makes the second run do
    // nothing.
    if (!m_capture)
        return;
    stop();
    Capture* capture = std::exchange(m_capture, nullptr);
    // Deleted on the thread it lives on, and before quit(), because the queued call needs that
    // thread's event loop.
    QMetaObject::invokeMethod(capture, [capture] { delete capture; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString QtAudioSource::start(Sink sink)
{
    if (!m_capture) {
        m_capture = new Capture;
        m_capture->moveToThread(&m_thread);
        m_thread.start();
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, &m_context, [this] { shutDown(); });
    }
    // Opening the stream is short; the caller needs its outcome before it goes on.
    QString error;
    // The reference to the local error holds because the call returns only after the lambda has
    // run.
    QMetaObject::invokeMethod(
        m_capture, [this, &error, sink = std::move(sink)]() mutable { error = m_capture->start(std::move(sink)); },
        Qt::BlockingQueuedConnection);
    m_running = error.isEmpty();
    return error;
}

void QtAudioSource::stop()
{
    if (!m_running)
        return;
    QMetaObject::invokeMethod(m_capture, [this] { m_capture->stop(); }, Qt::BlockingQueuedConnection);
    m_running = false;
}
