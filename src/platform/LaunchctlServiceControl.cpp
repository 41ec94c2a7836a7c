/*
 * Manages a launchd job through its definition file and the launchctl tool. Both writing and
 * checking the file generate its text from the job, so a job with changed arguments no longer
 * matches the file on disk. load, start and unload hand their arguments to one private run, which
 * reports through the completion, whereas startDetached goes to the runner directly and has none.
 * The file must be written before load, which names it by path.
 */
#include "platform/LaunchctlServiceControl.h"

#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"
#include "platform/LaunchAgentPlist.h"

#include <QDir>
#include <QFile>

// An empty folder selects the default; a test can pass its own to stay out of the user's launch
// agents.
LaunchctlServiceControl::LaunchctlServiceControl(ProcessRunner& runner, QString folder)
    : m_runner(runner), m_folder(folder.isEmpty() ? Paths::launchAgentsDir() : std::move(folder))
{
}

QString LaunchctlServiceControl::definitionPath(const Job& job) const
{
    return QDir(m_folder).filePath(job.label + QStringLiteral(".plist"));
}

bool LaunchctlServiceControl::writeDefinition(const Job& job, QString* error)
{
    AtomicFile::Options options;
    options.newFileMode = AtomicFile::NewFileMode::Public;
    const AtomicFile::Result written =
        AtomicFile::write(definitionPath(job), LaunchAgentPlist::text(job.label, job.programArguments, job.logFilePath).toUtf8(), options);
    // The caller may pass a null error; the return value still tells the outcome.
    if (!written && error)
        *error = written.error;
    return written.ok;
}

bool LaunchctlServiceControl::definitionMatches(const Job& job) const
{
    const std::optional<QByteArray> current = AtomicFile::read(definitionPath(job));
    // The comparison is byte for byte, so a file edited by hand counts as different even where its
    // meaning is the same, and one that gives no content does not match.
    return current && *current == LaunchAgentPlist::text(job.label, job.programArguments, job.logFilePath).toUtf8();
}

// The result of the removal is dropped, so a file that is already gone passes silently.
void LaunchctlServiceControl::removeDefinition(const Job& job) { QFile::remove(definitionPath(job)); }

void LaunchctlServiceControl::load(const Job& job, QObject* context, Completion done)
{
    run({QStringLiteral("load"), definitionPath(job)}, context, std::move(done));
}

void LaunchctlServiceControl::start(const Job& job, QObject* context, Completion done)
{
    // launchctl finds the job by its label here, which works only once the job has been loaded.
    run({QStringLiteral("start"), job.label}, context, std::move(done));
}

void LaunchctlServiceControl::unload(const Job& job, QObject* context, Completion done)
{
    run({QStringLiteral("unload"), definitionPath(job)}, context, std::move(done));
}

bool LaunchctlServiceControl::startDetached(const Job& job)
{
    ProcessRunner::Request request;
    request.program = QString::fromLatin1(kProgram);
    request.arguments = {QStringLiteral("start"), job.label};
    // The result is the runner's word on the launch of launchctl, not on whether the job came up.
    return m_runner.startDetached(request);
}

void LaunchctlServiceControl::run(const QStringList& arguments, QObject* context, Completion done)
{
    runTool(m_runner, QString::fromLatin1(kProgram), arguments, context, std::move(done));
}
