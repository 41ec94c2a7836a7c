/*
 * Runs one child process beside a test and gathers its merged output in a buffer that lasts until
 * the next start. start() empties the buffer and launches the program. Waiting, counting and
 * stopping all go through output(), which alone drains the process, so text read once can still be
 * found later.
 */
#include "support/BackgroundProgram.h"

#include "support/BuiltProgram.h"

#include <QElapsedTimer>

#include <csignal>

namespace {
constexpr int kWaitMs = 20000;
}

BackgroundProgram::BackgroundProgram(QString name, QStringList arguments, QProcessEnvironment environment)
    : m_name(std::move(name))
    , m_arguments(std::move(arguments))
    , m_environment(std::move(environment))
{
}

BackgroundProgram::~BackgroundProgram() { stop(); }

bool BackgroundProgram::start(const QByteArray& readyText)
{
    m_output.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setProcessEnvironment(m_environment);
    m_process->start(BuiltProgram::path(m_name), m_arguments);
    if (!m_process->waitForStarted(kWaitMs))
        return false;
    return readyText.isEmpty() || waitForOutput(readyText);
}

void BackgroundProgram::signal(int signalNumber)
{
    // Without a live process the id would be 0, and kill(0, ...) signals the test's own process
    // group.
    if (running())
        ::kill(static_cast<pid_t>(m_process->processId()), signalNumber);
}

bool BackgroundProgram::running() const { return m_process && m_process->state() != QProcess::NotRunning; }

QByteArray BackgroundProgram::output()
{
    if (m_process)
        m_output += m_process->readAll();
    return m_output;
}

bool BackgroundProgram::waitForOutput(const QByteArray& text)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!output().contains(text)) {
        // The last look catches text that arrived between the loop's check and the exit or
        // deadline.
        if (!running() || elapsed.elapsed() > kWaitMs)
            return output().contains(text);
        m_process->waitForReadyRead(200);
    }
    return true;
}

int BackgroundProgram::count(const QByteArray& text) { return int(output().count(text)); }

int BackgroundProgram::waitForExit()
{
    if (!m_process)
        return -1;
    if (running() && !m_process->waitForFinished(kWaitMs))
        return -1;
    // Moves what the program wrote just before its end into the buffer.
    output();
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

void BackgroundProgram::stop()
{
    if (!running())
        return;
    m_process->terminate();
    // A program that ignores the polite request for 20 s is killed.
    if (!m_process->waitForFinished(kWaitMs)) {
        m_process->kill();
        m_process->waitForFinished();
    }
    output();
}
