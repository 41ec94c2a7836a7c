/*
 * Imitates a service manager by logging each call, writing a small definition file and returning
 * scripted results. The load, start, stop and unload requests all pass through run(), while the
 * definition methods keep the file and the remembered job in step.
 */
#include "platform/RecordingServiceControl.h"

#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>

namespace {

const char* verbName(RecordingServiceControl::Verb verb)
{
    switch (verb) {
    case RecordingServiceControl::Verb::Load: return "load";
    case RecordingServiceControl::Verb::Start: return "start";
    case RecordingServiceControl::Verb::Stop: return "stop";
    case RecordingServiceControl::Verb::Unload: return "unload";
    }
    return "";
}

}  // namespace

QString RecordingServiceControl::definitionPath(const Job& job) const
{
    return QDir(Paths::systemdUserDir()).filePath(job.label + QStringLiteral(".service"));
}

bool RecordingServiceControl::writeDefinition(const Job& job, QString* error)
{
    // Logged before the outcome is known, so failed writes appear in the calls too.
    m_calls << QStringLiteral("write ") + job.label;
    // A scripted error skips the disk entirely. Otherwise the file holds just the arguments joined
    // by spaces, and a failure of either kind keeps the previously remembered job.
    const AtomicFile::Result written = m_writeError.isEmpty()
                                           ? AtomicFile::write(definitionPath(job), job.programArguments.join(QLatin1Char(' ')).toUtf8())
                                           : AtomicFile::Result{false, m_writeError};
    if (!written) {
        if (error)
            *error = written.error;
        return false;
    }
    m_definition = job;
    return true;
}

bool RecordingServiceControl::definitionMatches(const Job& job) const
{
    // The file only has to exist, its text is not compared. Deleting it from outside is therefore
    // enough to end the match.
    return m_definition && QFile::exists(definitionPath(job)) && m_definition->label == job.label
           && m_definition->programArguments == job.programArguments && m_definition->logFilePath == job.logFilePath;
}

void RecordingServiceControl::removeDefinition(const Job& job)
{
    m_calls << QStringLiteral("remove ") + job.label;
    QFile::remove(definitionPath(job));
    m_definition.reset();
}

ServiceControl::Result RecordingServiceControl::run(Verb verb, const Job& job)
{
    m_calls << QString::fromLatin1(verbName(verb)) + QLatin1Char(' ') + job.label;
    // The hook runs after the call is logged and before the result is looked up, so it can see its
    // own call and still script this run's answer.
    if (const auto hook = m_hooks.find(verb); hook != m_hooks.end() && hook->second)
        hook->second(job);
    const auto scripted = m_results.find(verb);
    return scripted != m_results.end() ? scripted->second : Result{true, QString()};
}
