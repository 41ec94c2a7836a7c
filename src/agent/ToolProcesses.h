#pragma once

#include "agent/ProcessStat.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSocketNotifier;

// The AI tools' processes that run the sessions at work, each watched by the kernel (a
// process file descriptor in the event loop, no polling): when one ends (it exits, is
// killed, loses its terminal) the sessions it ran are told at once. A session belongs
// to the process named last for it; a process is let go once it runs none kept.
//
// The descriptor is opened by the process's id and then checked against its start
// time: a process that has taken the id of one that ended is never taken for it. A
// system without process descriptors (or out of descriptors) watches nothing: those
// sessions are left to the limits.
class ToolProcesses : public QObject {
    Q_OBJECT
public:
    using Session = std::pair<QString, QString>;  // the tool, the session id
    enum class Outcome {
        watched,
        gone,       // that process has ended already
        unwatched,  // it can't be watched here
    };

    explicit ToolProcesses(QObject* parent = nullptr);
    ~ToolProcesses() override;

    // Watches `process` for that session from now on.
    Outcome watch(const Session& session, const ProcessStat& process);
    // Lets go of every session for which `kept` answers false.
    void forgetAllBut(const std::function<bool(const Session&)>& kept);
    bool isWatched(const Session& session) const;
    // How many processes are watched now.
    int size() const { return int(m_processes.size()); }

signals:
    // The process that ran these sessions has ended.
    void exited(qint64 pid, const QList<ToolProcesses::Session>& sessions);

private:
    struct Watched {
        ProcessStat process;
        int descriptor = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        QList<Session> sessions;
    };

    void onExited(int descriptor);
    // The one after it.
    std::vector<Watched>::iterator release(std::vector<Watched>::iterator watched);

    std::vector<Watched> m_processes;
};
