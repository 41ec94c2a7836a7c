/*
 * Describes a job as a systemd user unit and drives it through systemctl. unitText builds the
 * unit, and both writeDefinition and definitionMatches rest on it, so a unit on disk counts as
 * current only when it holds exactly the bytes that would be written now. Commands pass through
 * systemctl(), which answers through the completion; startDetached alone goes straight to the
 * runner. No job state is kept here: it lives in the unit file and in the manager. Write the
 * definition before load, which only makes the manager reread its units and enable this one.
 */
#include "platform/SystemdUserServiceControl.h"

#include "foundation/AgentExitStatus.h"
#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// One ExecStart word: quoted, with the unit file's specifier and variable signs
// doubled, so that the program sees exactly the argument.
QString execWord(QString argument)
{
    // Backslashes must be doubled first, or the ones added before quotes would be doubled too. The
    // argument 5% of "$x" ends up as "5%% of \"$$x\"".
    argument.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    argument.replace(QLatin1Char('"'), QLatin1String("\\\""));
    argument.replace(QLatin1Char('%'), QLatin1String("%%"));
    argument.replace(QLatin1Char('$'), QLatin1String("$$"));
    return QLatin1Char('"') + argument + QLatin1Char('"');
}

// For values that stand unquoted in the unit, where only the specifier sign needs doubling:
// /logs/50%.log becomes /logs/50%%.log.
QString pathValue(QString path) { return path.replace(QLatin1Char('%'), QLatin1String("%%")); }

// One Environment= assignment, quoted; the unit file expands specifiers there, not variables.
QString environmentWord(QString assignment)
{
    assignment.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    assignment.replace(QLatin1Char('"'), QLatin1String("\\\""));
    assignment.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + assignment + QLatin1Char('"');
}

// Merges two steps into one answer that is ok only when both were. Empty outputs are skipped, so a
// silent first step leaves no blank line before the second's text.
ServiceControl::Result joined(const ServiceControl::Result& first, const ServiceControl::Result& second)
{
    QStringList outputs;
    for (const QString& output : {first.mergedOutput, second.mergedOutput}) {
        if (!output.isEmpty())
            outputs << output;
    }
    return {first.ok && second.ok, outputs.join(QLatin1Char('\n'))};
}

}  // namespace

SystemdUserServiceControl::SystemdUserServiceControl(ProcessRunner& runner, QString unitFolder)
    : m_runner(runner), m_unitFolder(unitFolder.isEmpty() ? Paths::systemdUserDir() : std::move(unitFolder))
{
}

QString SystemdUserServiceControl::unitName(const Job& job) const { return job.label + QLatin1String(".service"); }

QString SystemdUserServiceControl::unitPath(const Job& job) const { return QDir(m_unitFolder).filePath(unitName(job)); }

// A null string is the failure signal, which callers test with isEmpty(); a valid job's text
// always holds the fixed sections. `error` may be null and is left untouched on success.
QString SystemdUserServiceControl::unitText(const Job& job, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    // The empty check comes first because first() needs at least one element.
    if (job.programArguments.isEmpty() || !QDir::isAbsolutePath(job.programArguments.first()))
        return fail(QStringLiteral("the program must be an absolute path"));
    if (!QDir::isAbsolutePath(job.logFilePath))
        return fail(QStringLiteral("the log file must be an absolute path"));
    // A line break inside a value would end its unit line, and the rest would be read as a
    // directive of its own. Quoting does not cover this, so such a job is refused.
    for (const QString& value : job.programArguments + job.environment + QStringList{job.logFilePath, job.label}) {
        if (hasControlCharacter(value))
            return fail(QStringLiteral("a unit line cannot hold a control character"));
    }
    QStringList words;
    for (const QString& argument : job.programArguments)
        words << execWord(argument);
    const QString log = pathValue(job.logFilePath);
    QString environment;
    for (const QString& assignment : job.environment)
        environment += QStringLiteral("Environment=") + environmentWord(assignment) + QLatin1Char('\n');
    // The start limit is switched off and restarts come one second apart, so a job that keeps
    // failing is retried without end. The exception is the socketTaken exit status, after which
    // systemd leaves the job stopped despite Restart=always. All five values go in through a
    // single arg() call: with chained calls, an argument escaped to "%%1" would itself be taken
    // for a placeholder.
    return QStringLiteral("[Unit]\n"
                          "Description=Qivlet agent (%1)\n"
                          "StartLimitIntervalSec=0\n"
                          "\n"
                          "[Service]\n"
                          "Type=simple\n"
                          "%5"
                          "ExecStart=%2\n"
                          "Restart=always\n"
                          "RestartSec=1\n"
                          "RestartPreventExitStatus=%4\n"
                          "StandardOutput=append:%3\n"
                          "StandardError=append:%3\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=default.target\n")
        .arg(pathValue(job.label), words.join(QLatin1Char(' ')), log, QString::number(AgentExitStatus::socketTaken), environment);
}

bool SystemdUserServiceControl::writeDefinition(const Job& job, QString* error)
{
    // A job that cannot be expressed leaves any existing unit file as it was; unitText has already
    // set the reason.
    const QString text = unitText(job, error);
    if (text.isEmpty())
        return false;
    AtomicFile::Options options;
    options.newFileMode = AtomicFile::NewFileMode::Public;
    const AtomicFile::Result written = AtomicFile::write(unitPath(job), text.toUtf8(), options);
    if (!written && error)
        *error = written.error;
    return written.ok;
}

// Compares byte for byte, so a hand edit or a changed argument counts as a mismatch. An unreadable
// file and a job that no unit can express give false as well.
bool SystemdUserServiceControl::definitionMatches(const Job& job) const
{
    const std::optional<QByteArray> current = AtomicFile::read(unitPath(job));
    const QString expected = unitText(job);
    return current && !expected.isEmpty() && *current == expected.toUtf8();
}

void SystemdUserServiceControl::removeDefinition(const Job& job)
{
    // The reload makes the manager forget the unit; it is skipped when no file was removed, and
    // nobody waits for its result.
    if (QFile::remove(unitPath(job)))
        systemctl({QStringLiteral("daemon-reload")}, nullptr, {});
}

void SystemdUserServiceControl::load(const Job& job, QObject* context, Completion done)
{
    // A rewritten unit is read only after a reload.
    const QPointer<QObject> receiver(context);
    // A null QPointer can mean that no context was given or that it has been destroyed since;
    // wantsAnswer tells the two apart. The callback uses `this`, so this object must still exist
    // when the reload ends.
    systemctl({QStringLiteral("daemon-reload")}, context,
              [this, receiver, wantsAnswer = context != nullptr, unit = unitName(job),
               done = std::move(done)](const Result& reload) {
                  // Without a context the job is still enabled. After a failed reload, or once a
                  // given context is gone, the unit is not enabled.
                  if (!reload.ok || (wantsAnswer && !receiver)) {
                      if (done)
                          done(reload);
                      return;
                  }
                  systemctl({QStringLiteral("enable"), QStringLiteral("--now"), unit}, receiver,
                            [reload, done](const Result& enable) {
                                if (done)
                                    done(joined(reload, enable));
                            });
              });
}

void SystemdUserServiceControl::start(const Job& job, QObject* context, Completion done)
{
    systemctl({QStringLiteral("start"), unitName(job)}, context, std::move(done));
}

void SystemdUserServiceControl::stop(const Job& job, QObject* context, Completion done)
{
    systemctl({QStringLiteral("stop"), unitName(job)}, context, std::move(done));
}

void SystemdUserServiceControl::unload(const Job& job, QObject* context, Completion done)
{
    systemctl({QStringLiteral("disable"), QStringLiteral("--now"), unitName(job)}, context, std::move(done));
}

bool SystemdUserServiceControl::startDetached(const Job& job)
{
    ProcessRunner::Request request;
    // Bypasses systemctl(), so --user has to be added here. There is no completion: the caller
    // learns only what the runner returns, not how systemctl ended.
    request.program = QString::fromLatin1(kProgram);
    request.arguments = {QStringLiteral("--user"), QStringLiteral("start"), unitName(job)};
    return m_runner.startDetached(request);
}

void SystemdUserServiceControl::probe(QObject* context, Completion done)
{
    systemctl({QStringLiteral("show-environment")}, context, [done = std::move(done)](const Result& shown) {
        // The environment itself is of no interest, only whether the manager answered.
        if (done)
            done(shown.ok ? Result{true, QString()} : shown);
    });
}

void SystemdUserServiceControl::systemctl(const QStringList& arguments, QObject* context, Completion done)
{
    runTool(m_runner, QString::fromLatin1(kProgram), QStringList{QStringLiteral("--user")} + arguments, context,
            std::move(done));
}
