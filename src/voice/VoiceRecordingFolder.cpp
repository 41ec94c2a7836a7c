/*
 * Stores voice recordings as WAVE files and reads, lists and removes them on a pool of one thread.
 * Calls that take a file name check it first, then queue work that carries its own copy of the
 * path, so the worker reads none of the object's changing state. Load and list hand their result
 * back through answerOn, while save and remove report nothing. The destructor waits for the queue,
 * so a recording saved just before the end is still written.
 */
#include "voice/VoiceRecordingFolder.h"

#include "base/FileContents.h"
#include "platform/WavFile.h"
#include "voice/DictationBounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

namespace {

std::string encodedFolderPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Back on the context's thread, once; nothing when the context went meanwhile.
template <typename Value>
void answerOn(const QPointer<QObject>& context, std::function<void(Value)> done, Value value)
{
    if (!context)
        return;
    // Queued even when already on the context's thread, so done runs from the event loop and never
    // inside the call that asked. That thread therefore needs a running event loop.
    QMetaObject::invokeMethod(
        context.data(),
        [context, done = std::move(done), value = std::move(value)]() mutable {
            if (context)
                done(std::move(value));
        },
        Qt::QueuedConnection);
}

}  // namespace

// 16000 samples a second at 2 bytes each, plus the 44 bytes fileBytes adds: one minute would be
// 1,920,044 bytes.
const qint64 VoiceRecordingFolder::kMaxFileBytes =
    VoiceRecordingFolder::fileBytes(qint64(DictationBounds::kRecordingSeconds) * 16000 * 2);

VoiceRecordingFolder::VoiceRecordingFolder(QString path) : m_path(std::move(path)), m_pool(std::make_unique<QThreadPool>())
{
    // One after the other: a removal never overtakes the write it follows.
    m_pool->setMaxThreadCount(1);
    // An idle thread ends after two seconds; the next work starts a new one.
    m_pool->setExpiryTimeout(2000);
}

VoiceRecordingFolder::~VoiceRecordingFolder() { waitForDone(); }

QString VoiceRecordingFolder::nameFor(const QUuid& id)
{
    // The extension is added after toUpper, since isRecordingName wants upper-case hex digits but
    // a lower-case ".wav".
    return id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".wav");
}

bool VoiceRecordingFolder::isRecordingName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.wav$"));
    return pattern.match(name).hasMatch();
}

void VoiceRecordingFolder::run(std::function<void()> work) { m_pool->start(std::move(work)); }

void VoiceRecordingFolder::save(const QString& name, const QByteArray& pcm)
{
    if (!isRecordingName(name))
        return;
    run([folder = m_path, name, pcm] {
        FileContents::makeFolders(encodedFolderPath(folder), 0700);
        const QByteArray wav = WavFile::of16kMono(pcm);
        FileContents::Options options;
        // The folder was made just above with mode 0700, so the write is not to create it by its
        // own rules.
        options.createParentDirs = false;
        FileContents::write(encodedFolderPath(folder + QLatin1Char('/') + name), wav.toStdString(), options);
    });
}

void VoiceRecordingFolder::remove(const QString& name)
{
    if (!isRecordingName(name))
        return;
    run([file = m_path + QLatin1Char('/') + name] { QFile::remove(file); });
}

void VoiceRecordingFolder::load(const QString& name, QObject* context,
                                std::function<void(std::optional<QByteArray> pcm)> done)
{
    if (!isRecordingName(name)) {
        answerOn<std::optional<QByteArray>>(context, std::move(done), std::nullopt);
        return;
    }
    run([file = m_path + QLatin1Char('/') + name, context = QPointer<QObject>(context), done = std::move(done)] {
        std::optional<QByteArray> pcm;
        // Only a regular file of ours, within the bound, and opened without waiting on it.
        const QFileInfo info(file);
        QFile wav(file);
        // Links are refused by name, because isFile also holds for a link that leads to a regular
        // file.
        if (!info.isSymLink() && info.isFile() && info.size() <= kMaxFileBytes
            && wav.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            const QByteArray samples = WavFile::samples16kMono(wav.read(kMaxFileBytes + 1));
            // A file without samples is answered like a missing one, so done never gets an empty
            // array.
            if (!samples.isEmpty())
                pcm = samples;
        }
        answerOn(context, done, std::move(pcm));
    });
}

void VoiceRecordingFolder::list(QObject* context, std::function<void(QList<File> files)> done)
{
    run([folder = m_path, context = QPointer<QObject>(context), done = std::move(done)] {
        QList<File> files;
        // A folder that does not exist yet gives no entries, and done gets an empty list.
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            if (isRecordingName(entry.fileName()))
                files.append({entry.fileName(), entry.size(), entry.lastModified().toUTC()});
        }
        answerOn(context, done, std::move(files));
    });
}

void VoiceRecordingFolder::waitForDone() { m_pool->waitForDone(); }
