#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>

#include <atomic>

// The audio of one recording as it is captured, kept so that it can be sent
// again: appended on the capture thread, taken on the GUI thread once the capture
// has stopped. It holds at most `maxBytes`; the chunk that would pass them is
// refused and `filled` is emitted once (queued to receivers on other threads).
class DictationRecording : public QObject {
    Q_OBJECT
public:
    explicit DictationRecording(qsizetype maxBytes);

    // Any thread. False once the recording is full.
    bool append(const QByteArray& pcm);
    // Everything captured; the recording is empty afterwards.
    QByteArray take();
    bool isFull() const { return m_full.load(); }

signals:
    void filled();

private:
    const qsizetype m_maxBytes;
    QMutex m_lock;
    QByteArray m_pcm;
    std::atomic<bool> m_full{false};
};
