/*
 * Joins hook events, transcript entries, process ends and time limits into one light for the
 * keyboard and one live-state file. Session events pass through noteSessionEvent() to m_sessions,
 * whose combined light goes to showLight(); a bare light state goes through sendState() and
 * m_toolWork instead. m_sessions decides which sessions exist, and forgetEnded() brings the
 * followed transcripts and watched processes in line with it. A change to the sessions must be
 * followed by armSessionTimer(), since one timer serves all their deadlines. The constructor
 * starts the link, while listening waits for startSocketListener().
 */
#include "agent/QivletAgent.h"

#include "agent/DaemonReply.h"
#include "agent/DaemonSocketServer.h"
#include "agent/DisconnectedAgentKeyboardLink.h"
#include "agent/ToolProcess.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"

#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace {

std::unique_ptr<AgentKeyboardLink> orDisconnected(std::unique_ptr<AgentKeyboardLink> link)
{
    return link ? std::move(link) : std::make_unique<DisconnectedAgentKeyboardLink>();
}

std::optional<quint8> storedOverride(const UserDefaults& defaults)
{
    const auto value = defaults.integer(QLatin1String(QivletAgent::kOverrideKey));
    if (!value)
        return std::nullopt;  // absent, or of another type
    return QivletAgent::clampToByte(*value);
}

}  // namespace

// Members are built in the order the class declares them, and several lean on earlier ones: the
// hand-over and the tool keys take *m_link, the presence lock takes m_liveState's path, the
// override is read from m_defaults. The callbacks capture this before m_sessions and m_systemLog
// exist, so they must not be called while the members are still being built.
QivletAgent::QivletAgent(const QString& socketPath, Services services, QObject* parent)
    : QObject(parent),
      m_socketPath(socketPath),
      m_scheduler(services.scheduler ? *services.scheduler : Scheduler::standard()),
      m_defaults(services.defaults ? *services.defaults : UserDefaults::forDomain(QLatin1String(Paths::kAgentDomain))),
      m_link(orDisconnected(std::move(services.link))),
      m_keyboardHandOver(*m_link, [this](const QString& message) { emitLog(message); }),
      m_liveState(services.liveStatePath.isEmpty() ? Paths::liveStateFile() : services.liveStatePath, m_scheduler),
      m_presence(DaemonPresence::lockPath(m_liveState.path())),
      m_watchdog(m_scheduler, {[this] { return m_lastSentState; }, [this](quint8 state) { sendState(state); },
                               [this](const QString& message) { emitLog(message); },
                               [this] { return !m_sessions.isEmpty(); }}),
      m_commands(*this),
      m_toolKeys(*m_link, m_scheduler,
                 services.applicationDefaults ? *services.applicationDefaults
                                              : UserDefaults::forDomain(QLatin1String(Paths::kApplicationDomain)),
                 [this](const QString& message) { emitLog(message); }),
      m_pendingReset(m_scheduler),
      m_userSwitchOverride(storedOverride(m_defaults)),
      m_transcripts(m_scheduler, std::move(services.transcriptWatch)),
      m_sessionTimer(m_scheduler)
{
    connect(&m_transcripts, &SessionTranscripts::interrupted, this, &QivletAgent::restInterrupted);
    connect(&m_processes, &ToolProcesses::exited, this, &QivletAgent::toolExited);
    // The call the user let run at the tool's dialog: its session works again.
    connect(&m_transcripts, &SessionTranscripts::callStarted, this, [this](const QString& tool, const QString& session) {
        // A recorded call start matters only to a session waiting for approval; for one that is at
        // work or already gone it changes nothing.
        if (!m_sessions.isWaiting(tool, session))
            return;
        noteSession({.tool = tool, .session = session, .activity = ToolSessions::Activity::work, .light = kToolRunsState});
        armSessionTimer();
    });
    connect(&m_transcripts, &SessionTranscripts::followedChanged, this,
            [this](const QString& tool, const QString& session, bool followed) {
                m_sessions.setFollowed(tool, session, followed, SessionTranscripts::recordsApprovals(tool));
                armSessionTimer();
            });
    connect(&m_transcripts, &SessionTranscripts::watchRefused, this, [this](const QString& tool, const QString& session) {
        emitLog(QStringLiteral("会话 %1/%2：系统不让监视它的 transcript（inotify 监视数可能已用完），"
                               "它照常按 %3s 权限规则和 %4s 无 hook 活动上限算")
                    .arg(tool, session.left(8))
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(ToolSessions::kWaitLimit).count())
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(ToolSessions::kIdleLimit).count()));
    });
    if (services.systemLog)
        m_systemLog.emplace(m_scheduler.clock());
    // Connected before start(), so that a status or message the link gives while starting is not
    // lost. The system log is set up before that for the same reason.
    connect(m_link.get(), &AgentKeyboardLink::statusReceived, this, &QivletAgent::onStatusFrame);
    connect(m_link.get(), &AgentKeyboardLink::message, this, &QivletAgent::emitLog);
    // Started beside an application that holds the keyboard: it is asked for a lease first.
    if (services.studioUsesKeyboard && services.studioUsesKeyboard())
        m_keyboardHandOver.waitForStudio(m_scheduler, std::move(services.studioUsesKeyboard));
    m_link->start();
    // A daemon that starts knows of no work (an earlier one may have ended mid-way). One
    // that finds another daemon serving its socket, and so will not serve, leaves that
    // one's sessions as written.
    if (DaemonSocketServer::probe(m_socketPath).occupant != DaemonSocketServer::Occupant::OurListener)
        m_liveState.writeNow({.switchState = m_userSwitchOverride, .working = false, .sessions = QJsonArray()});
}

QivletAgent::QivletAgent(const QString& socketPath) : QivletAgent(socketPath, Services{}) {}

QivletAgent::~QivletAgent() = default;

// Limits first and casts after: 300 becomes 255 and -1 becomes 0, where a bare cast would turn 300
// into 44.
quint8 QivletAgent::clampToByte(qint64 value) { return static_cast<quint8>(std::clamp<qint64>(value, 0, 255)); }

void QivletAgent::emitLog(const QString& message)
{
    if (m_systemLog)
        m_systemLog->info(message);
    if (onLog)
        onLog(message);
}

bool QivletAgent::startSocketListener()
{
    using Occupant = DaemonSocketServer::Occupant;
    // Looked at afresh, as the path may have changed hands since the constructor probed it.
    // Whatever is found there is settled before the watchdog starts or a server is made.
    const auto found = DaemonSocketServer::probe(m_socketPath);
    switch (found.occupant) {
    case Occupant::OurListener:
        emitLog(QStringLiteral("已有 Agent 在监听 Unix socket: ") + m_socketPath);
        m_socketTaken = true;
        return false;
    case Occupant::ForeignListener:
        emitLog(QStringLiteral("Unix socket 由其他用户（uid=%1）监听，不接管: %2").arg(found.owner).arg(m_socketPath));
        m_socketTaken = true;
        return false;
    case Occupant::ForeignSocket:
        emitLog(QStringLiteral("Unix socket 文件属于其他用户（uid=%1），不删除也不使用: %2").arg(found.owner).arg(m_socketPath));
        m_socketTaken = true;
        return false;
    case Occupant::OtherFile:
        // Not ours to remove: whoever put it there may need it.
        emitLog(QStringLiteral("Unix socket 路径上是一个%1，不是 socket，不删除也不使用: %2。确认它没用就删掉后再启动 Agent，"
                               "或用 --socket <路径> 换一个位置。")
                    .arg(DaemonSocketServer::otherFileKind(m_socketPath), m_socketPath));
        // m_socketTaken stays false here, unlike in the three cases above: a file lies in the way,
        // but nobody else's socket holds the path.
        return false;
    case Occupant::None:
    case Occupant::StaleSocket:
        break;
    }

    m_watchdog.start();

    auto server = std::make_unique<DaemonSocketServer>(m_socketPath);
    QString error;
    if (!server->listen(&error)) {
        emitLog(error);
        return false;
    }
    emitLog(QStringLiteral("监听 Unix socket: ") + m_socketPath);
    // Set before start(), so that the first request read already finds it.
    server->setImmediateReply(&DaemonCommandHandler::immediateReply);
    server->start(
        [this](const DaemonRequest& request, std::shared_ptr<DaemonClientConnection> connection) {
            // A request answered on the socket thread has no connection left.
            handleRequest(
                request,
                [connection](const QJsonObject& reply) {
                    // The lambda holds its own share of the connection, so a command that answers
                    // later still has it to write to.
                    if (connection)
                        connection->reply(DaemonReply::line(reply));
                },
                connection);
        },
        [this](quint8 state) { sendState(state); }, [this](const QString& message) { emitLog(message); });
    m_server = std::move(server);
    return true;
}

void QivletAgent::handleRequest(const DaemonRequest& request, DaemonCommandHandler::Reply reply,
                                const std::shared_ptr<DaemonClientConnection>& connection)
{
    switch (request.kind) {
    case DaemonRequest::Kind::Command:
        m_commands.handle(request.command, request.object, reply, connection, request.hookRunner);
        break;
    case DaemonRequest::Kind::LightState:
        sendState(request.lightState);
        break;
    case DaemonRequest::Kind::Several:  // answered where it was read
    case DaemonRequest::Kind::Ignored:
        break;
    }
}

void QivletAgent::sendState(quint8 state)
{
    // A newer state replaces the delayed one. The work is noted before the light is shown because
    // showLight() reads isToolWorking() and writes the result to the live-state file.
    m_pendingReset.cancel();
    m_toolWork.note(state);
    showLight(state);
}

void QivletAgent::noteSessionEvent(const ToolSessions::Event& event, const QString& transcript,
                                   const std::optional<ProcessStat>& runner)
{
    // What its transcript recorded before this event came first.
    if (m_transcripts.catchUp(event.tool, event.session) == TranscriptFollower::Entry::interrupt)
        restInterrupted(event.tool, event.session);
    // Asked before noteSession(), which may add the session; afterwards a new session could not be
    // told from an old one, and the missing-process line below would not be kept to the first
    // event.
    const bool known = m_sessions.has(event.tool, event.session);
    noteSession(event);
    const ToolProcesses::Session key{event.tool, event.session};
    const QString who = event.tool + QLatin1Char('/') + event.session.left(8);
    std::optional<qint64> gone;
    // The event may have ended the session. Then nothing new is followed or watched, and
    // forgetEnded() below lets go of what it had.
    if (m_sessions.has(event.tool, event.session)) {
        if (!transcript.isEmpty())
            m_transcripts.follow(event.tool, event.session, transcript);
        // Passed on here as well as by followedChanged: follow() returns without a signal when the
        // path is the one it already follows.
        m_sessions.setFollowed(event.tool, event.session, m_transcripts.isFollowed(event.tool, event.session),
                               SessionTranscripts::recordsApprovals(event.tool));
        // Taken before watch() so that the line about a watched process is logged when the watch
        // begins and not again at the session's later events.
        const bool watched = m_processes.isWatched(key);
        // The end of a process that is not the tool says nothing about the session, so such a
        // runner is not watched. When watching is not possible, m_unwatchedTold keeps the message
        // to one for the daemon's whole run.
        if (runner && ToolProcess::runs(*runner, event.tool)) {
            const ToolProcesses::Outcome watch = m_processes.watch(key, *runner);
            if (watch == ToolProcesses::Outcome::gone)
                gone = runner->pid;
            else if (watch == ToolProcesses::Outcome::watched && !watched)
                emitLog(QStringLiteral("会话 %1：看着它的工具进程 %2（pid %3），进程一结束就算会话结束")
                            .arg(who, QString::fromLocal8Bit(runner->name))
                            .arg(runner->pid));
            else if (watch == ToolProcesses::Outcome::unwatched && !std::exchange(m_unwatchedTold, true))
                emitLog(QStringLiteral("无法监视工具进程（pid %1）的结束：它的会话照常按上限算").arg(runner->pid));
        } else if (!known && !watched) {
            emitLog(QStringLiteral("会话 %1：找不到它的工具进程（运行 hook 的是 %2），照常按上限算")
                        .arg(who, runner ? QStringLiteral("%1，pid %2").arg(QString::fromLocal8Bit(runner->name)).arg(runner->pid)
                                         : QStringLiteral("未知进程")));
        }
        m_sessions.setWatched(event.tool, event.session, m_processes.isWatched(key));
    }
    // A session let go to make room for another is followed no more.
    forgetEnded();
    // The process had ended before it could be watched, so no exit will be reported later. It is
    // handled once the session's records are up to date, and the end's light then replaces the one
    // noteSession() showed.
    if (gone)
        toolExited(*gone, {key});
    armSessionTimer();
}

// Ends the sessions by noting rest in m_sessions directly instead of through noteSession(), so a
// process that ran two sessions changes the light once, after both are out, and not once in
// between.
void QivletAgent::toolExited(qint64 pid, const QList<ToolProcesses::Session>& sessions)
{
    bool ended = false;
    for (const auto& [tool, session] : sessions) {
        // A session that ended earlier by its own event is passed over. If that holds for the
        // whole list, the function returns below and leaves the light and a pending reset as they
        // are.
        if (!m_sessions.has(tool, session))
            continue;
        m_sessions.note({.tool = tool, .session = session, .activity = ToolSessions::Activity::rest, .light = kSessionEndState},
                        m_scheduler.clock().monotonic());
        emitLog(QStringLiteral("会话 %1/%2：它的工具进程（pid %3）已结束，算作会话结束（在忙的会话 %4 个）")
                    .arg(tool, session.left(8))
                    .arg(pid)
                    .arg(m_sessions.size()));
        ended = true;
    }
    if (!ended)
        return;
    m_pendingReset.cancel();
    forgetEnded();
    // Other sessions still at work keep their light; the end state is shown when there are none.
    showLight(m_sessions.light().value_or(kSessionEndState));
    armSessionTimer();
}

// To be called after sessions may have been dropped from m_sessions. Without it, transcripts would
// go on being read and processes watched for sessions that no longer count.
void QivletAgent::forgetEnded()
{
    m_transcripts.forgetAllBut([this](const QString& tool, const QString& session) { return m_sessions.has(tool, session); });
    m_processes.forgetAllBut([this](const ToolProcesses::Session& session) { return m_sessions.has(session.first, session.second); });
}

void QivletAgent::restInterrupted(const QString& tool, const QString& session)
{
    // The same interrupt can be reported when the session has already ended, as by an earlier
    // event, and must not change the light then. Both the interrupted signal and
    // noteSessionEvent()'s catch-up come through here.
    if (!m_sessions.has(tool, session))
        return;
    emitLog(QStringLiteral("会话 %1/%2：transcript 记下了用户中断这一轮，算作已停").arg(tool, session.left(8)));
    noteSession({.tool = tool, .session = session, .activity = ToolSessions::Activity::rest, .light = LightStateWatchdog::kStopState});
    forgetEnded();
    armSessionTimer();
}

// Records the event and shows the resulting light, but leaves the timer alone: the caller has to
// call armSessionTimer() afterwards. A log line is written when note() returns true, while the
// light is shown for repeated events too.
void QivletAgent::noteSession(const ToolSessions::Event& event)
{
    m_pendingReset.cancel();
    if (m_sessions.note(event, m_scheduler.clock().monotonic())) {
        const QString who = event.tool + QLatin1Char('/')
                            + (event.session.isEmpty() ? QStringLiteral("（hook 输入没给可用的会话 id）") : event.session.left(8));
        emitLog(QStringLiteral("会话 %1：%2（在忙的会话 %3 个）")
                    .arg(who,
                         event.activity == ToolSessions::Activity::rest ? QStringLiteral("已停")
                         : event.activity == ToolSessions::Activity::ask ? QStringLiteral("等待批准")
                                                                           : QStringLiteral("在工作"))
                    .arg(m_sessions.size()));
    }
    // If session A works and B stops, A's light is shown and not B's stop. The event's own light
    // is used when the sessions give none.
    showLight(m_sessions.light().value_or(event.light));
}

void QivletAgent::sessionAnswered(const QString& tool, const QString& session)
{
    // Shows no light itself. The timer is armed again because the answer may have moved the
    // session's deadline.
    m_sessions.answered(tool, session, m_scheduler.clock().monotonic());
    armSessionTimer();
}

void QivletAgent::applySessionLimits()
{
    const QList<ToolSessions::Lapse> lapsed = m_sessions.lapse(m_scheduler.clock().monotonic());
    for (const ToolSessions::Lapse& lapse : lapsed) {
        const QString who = lapse.tool + QLatin1Char('/') + lapse.session.left(8);
        const qint64 quiet = std::chrono::duration_cast<std::chrono::seconds>(lapse.quiet).count();
        // Two limits end here. A session without hook activity is counted as stopped, while one
        // whose permission request ran out goes back to work and stays in the list.
        if (lapse.rested)
            emitLog(QStringLiteral("⏰ 会话 %1：%2s 无 hook 活动（上限 %3s），算作已停")
                        .arg(who)
                        .arg(quiet)
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(ToolSessions::kIdleLimit).count()));
        else
            emitLog(QStringLiteral("⏰ 会话 %1：权限请求已在工具里答复或到时（%2s），回到工作灯").arg(who).arg(quiet));
    }
    if (!lapsed.isEmpty()) {
        forgetEnded();
        const std::optional<quint8> light = m_sessions.light();
        if (!light)
            emitLog(QStringLiteral("⏰ 没有在忙的会话了，自动发 Stop(%1)").arg(LightStateWatchdog::kStopState));
        showLight(light.value_or(LightStateWatchdog::kStopState));
    }
    // Armed again even if nothing had lapsed, or a timer that fired a little early would leave the
    // deadline unwatched.
    armSessionTimer();
}

void QivletAgent::armSessionTimer()
{
    const std::optional<ToolSessions::Time> next = m_sessions.nextDeadline();
    if (!next) {
        m_sessionTimer.cancel();
        return;
    }
    // A deadline at 130 s seen at 100 s gives 30 s. Seen at 135 s it gives 0 instead of -5, so an
    // overdue limit is applied on the next turn of the loop.
    const auto delay = std::max(*next - m_scheduler.clock().monotonic(), ToolSessions::Time(0));
    m_sessionTimer.startSingleShot(delay, [this] { applySessionLimits(); });
}

// Carries no session id: two working sessions of one tool appear as two equal objects.
QJsonArray QivletAgent::sessionList() const
{
    QJsonArray list;
    for (const ToolSessions::Entry& entry : m_sessions.entries())
        list.append(QJsonObject{{QStringLiteral("tool"), entry.tool},
                                {QStringLiteral("state"), entry.state == ToolSessions::State::waiting ? QStringLiteral("waiting")
                                                                                                      : QStringLiteral("working")}});
    return list;
}

void QivletAgent::showLight(quint8 state)
{
    const bool working = isToolWorking();
    // A line for every light state: put together plainly, without arg()'s
    // locale-aware number formatting.
    const QString number = QString::number(state);
    // Without a keyboard the work and the sessions are still recorded, but stateValue is not named
    // and m_lastSentState keeps its value, as this state was not sent.
    if (!m_link->isConnected()) {
        emitLog(QStringLiteral("LED 状态 ") + number + QStringLiteral(": 未连接"));
        m_liveState.write({.working = working, .sessions = sessionList()});
        return;
    }
    m_link->writeLightState(state);
    // The watchdog reads this through its first callback, so it has to follow each state handed to
    // the link.
    m_lastSentState = state;
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    // The upper and lower four bits pick one digit each: 26 gives '1' and 'A', logged as AA BB 90
    // 1A CC DD.
    const QChar hex[] = {QLatin1Char(kHexDigits[state >> 4]), QLatin1Char(kHexDigits[state & 0xF])};
    emitLog(QStringLiteral("→ LED 状态 ") + number + QStringLiteral(": AA BB 90 ") + QString(hex, 2) + QStringLiteral(" CC DD"));
    m_liveState.write({.stateValue = state, .working = working, .sessions = sessionList()});
}

void QivletAgent::querySwitchState(std::chrono::milliseconds timeout, AgentKeyboardLink::StatusCompletion completion)
{
    if (!m_link->isConnected()) {
        // Here the completion runs before querySwitchState() returns, so a caller must have its
        // own state ready before it calls.
        completion(std::nullopt);
        return;
    }
    m_link->requestStatus(timeout, std::move(completion));
}

// sendState(), noteSession() and toolExited() cancel m_pendingReset, so a reset due in 5 s is
// dropped if a hook event comes after 3 s. When it does fire it goes through sendState(), and so
// also counts for m_toolWork.
void QivletAgent::scheduleStateReset(quint8 state, std::chrono::milliseconds delay, const QString& reason)
{
    m_pendingReset.startSingleShot(delay, [this, state, reason] {
        sendState(state);
        emitLog(QStringLiteral("自动回落灯态：") + reason);
    });
}

void QivletAgent::setSwitchOverride(std::optional<quint8> value)
{
    // Set before effectiveLever() is asked below, which reads it. With an override of 1 and a
    // reported lever of 0 the effective value is 1, and after clearing it is 0 again. The stored
    // copy is what the constructor reads at the next start.
    m_userSwitchOverride = value;
    if (value) {
        m_defaults.setInteger(QLatin1String(kOverrideKey), *value);
        emitLog(QStringLiteral("拨杆 %1 仅记录为软件覆盖；不发送旧 0x91。").arg(*value));
    } else {
        m_defaults.remove(QLatin1String(kOverrideKey));
    }
    const auto effective = effectiveLever();
    // In the file by the time the override's reply is.
    m_liveState.writeNow({.switchState = effective});
    emitLog(QStringLiteral("拨杆覆盖 = %1（effective=%2）")
                .arg(value ? QString::number(*value) : QStringLiteral("清除"),
                     effective ? QString::number(*effective) : QStringLiteral("未知")));
}

std::optional<quint8> QivletAgent::cachedSwitchState() const
{
    // None as long as the link has no status to give, which callers must tell apart from a lever
    // at 0.
    const auto status = m_link->lastStatus();
    return status ? std::optional<quint8>(clampToByte(status->switchState)) : std::nullopt;
}

std::optional<quint8> QivletAgent::cachedLightMode() const
{
    const auto status = m_link->lastStatus();
    return status ? std::optional<quint8>(clampToByte(status->lightMode)) : std::nullopt;
}

std::optional<quint8> QivletAgent::effectiveLever() const
{
    // The test is whether an override is set, not what it is: an override of 0 still wins over the
    // cached lever.
    return m_userSwitchOverride ? m_userSwitchOverride : cachedSwitchState();
}

void QivletAgent::onStatusFrame(const AgentDeviceStatus& status)
{
    emitLog(QStringLiteral("← status battery=%1 light=%2 switch=%3").arg(status.battery).arg(status.lightMode).arg(status.switchState));
    // The log line above shows what the keyboard reported, whereas the file gets the override when
    // there is one, so that a status frame does not undo it for the file's readers.
    m_liveState.write({.lightMode = clampToByte(status.lightMode),
                       .switchState = m_userSwitchOverride ? *m_userSwitchOverride : clampToByte(status.switchState),
                       .workMode = clampToByte(status.workMode)});
}
