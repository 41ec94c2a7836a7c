/*
 * Has flite write a wave file and, for spokenAudio(), reads it back as samples. A second call with
 * the same folder writes to the same file.
 */
#include "support/SpokenAudio.h"

#include "platform/WavFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

QString spokenWave(const QString& text, const QString& folder)
{
    const QString flite = QStandardPaths::findExecutable(QStringLiteral("flite"));
    if (flite.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("spoken.wav"));
    QProcess process;
    process.start(flite, {QStringLiteral("-voice"), QStringLiteral("kal16"), QStringLiteral("-t"), text,
                          QStringLiteral("-o"), path});
    // The wait also fails when flite could not be started or runs past a minute.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return path;
}

QByteArray spokenAudio(const QString& text, const QString& folder)
{
    // Without a wave file the path is empty, the open fails and the result is empty too.
    QFile file(spokenWave(text, folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return WavFile::samples16kMono(file.readAll());
}
