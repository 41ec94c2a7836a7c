/*
 * Writes the hook's debug records, one JSON line for each call of append. The folder and the path
 * are worked out anew each time and the log is opened for that one line, so nothing is carried
 * from call to call. Callers get no result; trouble is told on standard error.
 */
#include "agent/KimiHookDebugLog.h"

#include "agent/HookSupport.h"
#include "foundation/Paths.h"
#include "foundation/TextLog.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KimiHookDebugLog {

namespace {

const QString kFileName = QStringLiteral("kimi-hook-debug.log");

QString workingFolder()
{
    char buffer[4096];
    // getcwd gives null when, for example, the folder was deleted or its path does not fit the
    // buffer. The empty string then means unknown, and callers turn to the home folder.
    return ::getcwd(buffer, sizeof buffer) ? QFile::decodeName(buffer) : QString();
}

void fail(const QString& error)
{
    HookSupport::writeStandardError("[qiv-kimi] append log failed " + error.toUtf8() + '\n');
}

}  // namespace

QString debugFilePath()
{
    const QString cwd = workingFolder();
    return QDir(cwd.isEmpty() ? Paths::home() : cwd).filePath(kFileName);
}

QString isoTs(const QDateTime& time)
{
    // The move to UTC is what makes the ISO text end in "Z" instead of a local time without a
    // zone.
    return time.toUTC().toString(Qt::ISODate);
}

void append(const QString& event, const QJsonObject& details)
{
    const QString cwd = workingFolder();
    QJsonObject record{
        {QStringLiteral("ts"), isoTs()},
        {QStringLiteral("event"), event},
        {QStringLiteral("pid"), static_cast<int>(::getpid())},
        {QStringLiteral("cwd"), cwd.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(cwd)},
    };
    for (auto it = details.constBegin(); it != details.constEnd(); ++it)
        record.insert(it.key(), it.value());

    const QString path = QDir(cwd.isEmpty() ? Paths::home() : cwd).filePath(kFileName);
    struct stat st {};
    // Has to run before the open, which may create the file. lstat looks at a link itself, so a
    // dangling link counts as existing.
    const bool existed = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    const auto log = TextLog::open(path, TextLog::Options{.noFollow = true});
    if (!log->isOpen()) {
        // Copied at once, since the calls that build the message could overwrite errno.
        const int error = errno;
        // An existing log (a symbolic link included) that cannot be opened drops the record quietly.
        if (!existed)
            fail(path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    if (!log->append(HookSupport::logLine(record)))
        fail(path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace KimiHookDebugLog
