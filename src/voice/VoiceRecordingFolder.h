#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThreadPool;

// The recordings the voice store keeps, one WAVE file each ("<UUID>.wav", 16 kHz
// mono 16-bit PCM, mode 0600) in a folder of mode 0700. Writes, reads, removals and
// listings run on a thread of their own, one after the other in the order asked;
// answers come back on the thread of the `context` given, unless it is gone.
class VoiceRecordingFolder {
public:
    struct File {
        QString name;
        qint64 bytes = 0;
        QDateTime modified;
    };
    // The largest file read back: a recording of DictationBounds' length.
    static const qint64 kMaxFileBytes;

    explicit VoiceRecordingFolder(QString path);
    // Waits for what was asked.
    ~VoiceRecordingFolder();
    VoiceRecordingFolder(const VoiceRecordingFolder&) = delete;
    VoiceRecordingFolder& operator=(const VoiceRecordingFolder&) = delete;

    const QString& path() const { return m_path; }
    static QString nameFor(const QUuid& id);
    // A name of ours: nothing else (no path, no other file) is ever touched.
    static bool isRecordingName(const QString& name);
    // What a recording of `pcmBytes` takes on disk.
    static qint64 fileBytes(qint64 pcmBytes) { return 44 + pcmBytes; }

    void save(const QString& name, const QByteArray& pcm);
    void remove(const QString& name);
    // The recording's samples; nothing when it is missing, too large or not ours.
    void load(const QString& name, QObject* context, std::function<void(std::optional<QByteArray> pcm)> done);
    // The recordings there.
    void list(QObject* context, std::function<void(QList<File> files)> done);
    // Blocks until everything asked so far is done.
    void waitForDone();

private:
    void run(std::function<void()> work);

    QString m_path;
    std::unique_ptr<QThreadPool> m_pool;
};
