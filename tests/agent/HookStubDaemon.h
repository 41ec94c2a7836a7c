#pragma once

#include "support/BuiltProgram.h"

#include <QByteArrayList>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The stand-in daemon (helpers/hook-stub-daemon) on a socket inside `folder`, and
// black-box runs of `qivletconfig-agent hook <event>` against it.
class HookStubDaemon {
public:
    // mode: "reply" (with `reply`), "close" or "silent".
    HookStubDaemon(const QString& folder, const QString& mode, const QByteArray& reply = {})
        : m_socket(folder + QStringLiteral("/agent.sock")), m_record(folder + QStringLiteral("/requests.txt"))
    {
        QStringList arguments{m_socket, m_record, mode};
        if (mode == QLatin1String("reply"))
            arguments << QString::fromUtf8(reply);
        m_process.start(BuiltProgram::path(QStringLiteral("test-helpers/hook-stub-daemon")), arguments);
        m_ready = m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)
                  && m_process.readLine().trimmed() == "ready";
    }

    ~HookStubDaemon()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    bool ready() const { return m_ready; }
    QString socketPath() const { return m_socket; }

    // The request lines received so far.
    QByteArrayList requests() const
    {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArrayList lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    static QProcessEnvironment environment(const QString& socketPath)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), socketPath);
        return env;
    }

    // Runs the hook against the socket `socketPath` (which need not exist).
    static BuiltProgram::Run runHookAt(const QString& socketPath, const QString& event, const QByteArray& input = {})
    {
        return BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), event}, input,
                                 environment(socketPath));
    }
    BuiltProgram::Run runHook(const QString& event, const QByteArray& input = {}) const
    {
        return runHookAt(m_socket, event, input);
    }

private:
    QString m_socket;
    QString m_record;
    QProcess m_process;
    bool m_ready = false;
};
