/*
 * Writes small shell scripts into a temporary folder and reads back the record file they share.
 * The full path of that file is written into each script when it is added, so a script finds the
 * record whatever folder it is started in.
 */
#include "support/StubProgramFolder.h"

#include <QFile>

namespace {

// Single quotes stop the shell from expanding the text; a quote inside closes the string, adds an
// escaped quote and opens it again, so it's becomes 'it'\''s'.
QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

}  // namespace

StubProgramFolder::StubProgramFolder() = default;

void StubProgramFolder::add(const QString& name, int exitCode, double pauseSeconds)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString script = QStringLiteral("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> %1\n").arg(quoted(m_dir.filePath("record")));
    if (pauseSeconds > 0)
        script += QStringLiteral("sleep %1\n").arg(pauseSeconds);
    script += QStringLiteral("exit %1\n").arg(exitCode);
    file.write(script.toUtf8());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList StubProgramFolder::calls() const
{
    QFile file(m_dir.filePath("record"));
    // No record exists until a script has run, and that reads as no calls.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.trimmed();
    return lines;
}
