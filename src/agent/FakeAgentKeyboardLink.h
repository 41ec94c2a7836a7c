#pragma once

#include "agent/AgentCommandWaiters.h"
#include "agent/AgentKeyboardLink.h"
#include "foundation/Scheduler.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

// Test double of the daemon's keyboard link: a test connects and disconnects it,
// delivers status frames and reads back what the daemon wrote. Status requests
// follow the link's contract, with their time-outs on the given scheduler.
class FakeAgentKeyboardLink final : public AgentKeyboardLink {
    Q_OBJECT
public:
    explicit FakeAgentKeyboardLink(Scheduler& scheduler, QObject* parent = nullptr);
    ~FakeAgentKeyboardLink() override;

    void start() override { ++m_starts; }
    bool isConnected() const override { return m_connected; }
    void writeLightState(quint8 state) override;
    void requestStatus(std::chrono::milliseconds timeout, StatusCompletion completion) override;
    std::optional<AgentDeviceStatus> lastStatus() const override { return m_lastStatus; }
    // A release disconnects; connecting again is the test's.
    void release() override;
    void hold() override { m_released = false; }
    bool isReleased() const override { return m_released; }
    QString identifier() const override { return m_connected ? m_identifier : QString(); }
    // Every command is answered at once with `status` (refuse()) or 00; or never (silence()).
    void writeCommand(const QByteArray& frame, std::chrono::milliseconds timeout, CommandCompletion completion) override;

    // A connection comes up (ready); a disconnect clears the last status and
    // answers every waiting request with none.
    void setConnected(bool connected);
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    // The keyboard answers the command byte with `status`; with no reply at all.
    void refuse(quint8 command, quint8 status) { m_refused.insert(command, status); }
    void silence(quint8 command) { m_silent.insert(command); }
    // A status frame arrives, asked for or not.
    void receiveStatus(const AgentDeviceStatus& status);

    int starts() const { return m_starts; }
    const std::vector<quint8>& writtenStates() const { return m_writtenStates; }
    const QList<QByteArray>& writtenCommands() const { return m_writtenCommands; }
    int statusQueries() const { return m_statusQueries; }
    std::size_t waiting() const { return m_waiters.size(); }

private:
    void answerAll(const std::optional<AgentDeviceStatus>& status);

    Scheduler& m_scheduler;
    bool m_connected = false;
    bool m_released = false;
    int m_starts = 0;
    int m_statusQueries = 0;
    std::optional<AgentDeviceStatus> m_lastStatus;
    std::vector<quint8> m_writtenStates;
    std::vector<StatusCompletion> m_waiters;
    std::vector<Scheduler::TimerId> m_timeouts;
    QString m_identifier = QStringLiteral("C0:DE:51:4B:00:01");
    QHash<quint8, quint8> m_refused;
    QSet<quint8> m_silent;
    QList<QByteArray> m_writtenCommands;
    AgentCommandWaiters m_commands;
};
