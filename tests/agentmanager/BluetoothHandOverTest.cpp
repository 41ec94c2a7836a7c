#include "agentmanager/AgentManager.h"
#include "agentmanager/AgentSocketClient.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "agentmanager/StudioKeyboardLease.h"
#include "agentmanager/BluetoothOwnerStore.h"
#include "platform/RecordingServiceControl.h"

#include "../keyboard/SimulatedLink.h"
#include "StubDaemon.h"
#include "support/WaitUntil.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kHandOverOwnerKey = QString::fromLatin1(BluetoothOwnerStore::kKey);
const QString kNotInstalledAlert =
    QStringLiteral("尚未安装 Agent，无法切回「键盘控制中」。请先在「Agent → 联动」里点「一键启用联动」安装并启用 Agent。");
const QString kWhatToDo =
    QStringLiteral("请在「Agent → 联动」里点「一键启用联动」重试；仍不行时，在「高级设置」里点「卸载」后重新「安装并启用」。");
const QString kNotStartedAlert = QStringLiteral("Agent 已安装但未能启动，已临时由 App 直接连接键盘。") + kWhatToDo;
const QString kNotInstalledLog = QStringLiteral("未安装 Agent 的 systemd 用户单元，无法将蓝牙交给 Agent，临时允许 App 连接");
const QString kNotStartedLog = QStringLiteral("Agent 已安装但未能启动（socket 未出现），临时回退由 App 直连键盘");

// The agent manager's log lines while it is alive.
class ManagerLog {
public:
    ManagerLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (s_current && QLatin1String(context.category) == QLatin1String("lab.morvu.qivletconfig.AgentManager"))
                s_current->m_lines << message;
        });
    }
    ~ManagerLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static inline ManagerLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// The application's link on the simulated keyboard, connected while the studio
// owns it, and the agent manager on the same clock and user defaults. The service
// manager is recorded; with daemonComesUp a daemon answers on the socket from the
// load on, and goes away at the stop or the unload.
struct HandOverFixture {
    SimulatedLink sim{QStringLiteral("qivletStudio")};
    RecordingServiceControl control;
    QString socketPath = sim.home.file("qivlet.sock");
    std::unique_ptr<StubDaemon> daemon;
    std::unique_ptr<AgentManager> manager;
    ManagerLog log;

    explicit HandOverFixture(bool installed = true, bool daemonComesUp = true)
    {
        if (daemonComesUp) {
            control.setHook(RecordingServiceControl::Verb::Load, [this](const ServiceControl::Job&) {
                if (!daemon)
                    daemon = std::make_unique<StubDaemon>(socketPath, QByteArray("{\"ok\":true}\n"));
            });
        }
        control.setHook(RecordingServiceControl::Verb::Stop, [this](const ServiceControl::Job&) { daemon.reset(); });
        control.setHook(RecordingServiceControl::Verb::Unload, [this](const ServiceControl::Job&) { daemon.reset(); });
        sim.connected();
        AgentManager::Options options;
        options.socketPath = socketPath;
        options.defaults = sim.defaults.get();
        options.applicationDir = sim.home.file("bin");
        options.scheduler = &sim.scheduler;
        options.serviceControl = &control;
        manager = std::make_unique<AgentManager>(options);
        if (installed) {
            control.writeDefinition(manager->launchJob(), nullptr);
            control.clearCalls();
            manager->refresh();
        }
    }

    QivletBLEManager& link() { return *sim.link; }
    QStringList calls() const { return control.calls(); }
    void run(std::chrono::milliseconds by)
    {
        sim.run(by);
        sim.settle();
    }
};

const QString kLoad = QStringLiteral("load lab.morvu.qivletconfig.agent");
const QString kStart = QStringLiteral("start lab.morvu.qivletconfig.agent");
const QString kStop = QStringLiteral("stop lab.morvu.qivletconfig.agent");
const QString kUnload = QStringLiteral("unload lab.morvu.qivletconfig.agent");

}  // namespace

TEST(BluetoothHandOver, TheDaemonTakesTheKeyboardAndGivesItBack)
{
    HandOverFixture f;
    ASSERT_TRUE(f.link().isConnected());
    ASSERT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);

    const qsizetype mark = f.sim.mark();
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.sim.settle();
    EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "agentDaemon");
    EXPECT_TRUE(f.link().suppressAutomaticConnection());
    EXPECT_FALSE(f.link().isConnected());
    EXPECT_TRUE(f.sim.messagesSince(mark).contains("用户主动断开"));
    EXPECT_TRUE(f.calls().isEmpty());

    f.run(549ms);
    EXPECT_TRUE(f.calls().isEmpty());
    f.run(1ms);
    EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));
    EXPECT_TRUE(f.manager->isRunning());

    // The daemon answers the first probe; the application stays off the keyboard.
    f.run(9s);
    EXPECT_FALSE(f.link().isConnected());
    EXPECT_FALSE(f.manager->hasAgentUserAlert());
    EXPECT_FALSE(f.log.lines().contains(kNotStartedLog));

    // Switching to the same owner again runs nothing.
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.run(4s);
    EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));

    // Back to the studio: the daemon goes first, the application reconnects 0.6 s
    // later (between two of the link's own 4 s reconnect ticks, 13.55 s in).
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
    EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart, kStop}));
    EXPECT_FALSE(QFile::exists(f.socketPath));
    EXPECT_FALSE(f.link().suppressAutomaticConnection());
    EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "qivletStudio");
    f.run(599ms);
    EXPECT_FALSE(f.link().isConnected());
    f.run(1ms);
    EXPECT_TRUE(f.link().isConnected());
    f.run(1s);
    EXPECT_FALSE(f.manager->isRunning());
}

TEST(BluetoothHandOver, ADaemonThatNeverListensGivesTheKeyboardBack)
{
    struct Case {
        bool isLaunch;
        std::chrono::milliseconds loadAfter;
        std::optional<QString> alert;
    };
    for (const Case& c : {Case{false, 550ms, kNotStartedAlert}, Case{true, 500ms, std::nullopt}}) {
        SCOPED_TRACE(c.isLaunch ? "at launch" : "user's switch");
        HandOverFixture f(true, false);
        if (c.isLaunch)
            f.manager->applyBluetoothOwner(BluetoothConnectionOwner::agentDaemon, f.link(), true);
        else
            f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(c.loadAfter);
        EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));
        // Ten probes, 0.25 s apart, the first 0.25 s after the load.
        f.run(2499ms);
        EXPECT_FALSE(f.link().isConnected());
        EXPECT_TRUE(f.link().suppressAutomaticConnection());
        EXPECT_FALSE(f.log.lines().contains(kNotStartedLog));
        f.run(1ms);
        EXPECT_TRUE(f.log.lines().contains(kNotStartedLog));
        EXPECT_FALSE(f.link().suppressAutomaticConnection());
        EXPECT_TRUE(f.link().isConnected());
        EXPECT_EQ(f.manager->agentUserAlert(), c.alert);
        if (!c.isLaunch) {
            EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
        }
        // The application holds the keyboard, and the views show it so.
        EXPECT_EQ(f.manager->bluetoothHolder(), BluetoothConnectionOwner::qivletStudio);
        EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));  // the job stays loaded
    }
}

TEST(BluetoothHandOver, WithoutTheAgentTheApplicationKeepsTheKeyboard)
{
    for (const bool isLaunch : {false, true}) {
        SCOPED_TRACE(isLaunch ? "at launch" : "user's switch");
        HandOverFixture f(false);
        if (isLaunch)
            f.manager->applyBluetoothOwner(BluetoothConnectionOwner::agentDaemon, f.link(), true);
        else
            f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.sim.settle();
        EXPECT_TRUE(f.log.lines().contains(kNotInstalledLog));
        EXPECT_EQ(f.manager->agentUserAlert(), isLaunch ? std::nullopt : std::optional<QString>(kNotInstalledAlert));
        EXPECT_FALSE(f.link().suppressAutomaticConnection());
        EXPECT_FALSE(f.link().isConnected());
        if (!isLaunch) {
            EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "agentDaemon");
        }
        f.run(499ms);
        EXPECT_FALSE(f.link().isConnected());
        f.run(1ms);
        EXPECT_TRUE(f.link().isConnected());
        f.run(5s);
        EXPECT_TRUE(f.calls().isEmpty());
    }
}

TEST(BluetoothHandOver, ToTheStudioWithoutTheAgentOnlyClearsALeftoverSocket)
{
    HandOverFixture f(false);
    f.manager->applyBluetoothOwner(BluetoothConnectionOwner::agentDaemon, f.link(), true);
    f.run(1s);
    ASSERT_TRUE(f.link().isConnected());
    f.sim.home.write("qivlet.sock", "left behind");
    f.manager->applyBluetoothOwner(BluetoothConnectionOwner::qivletStudio, f.link(), true);
    EXPECT_TRUE(f.calls().isEmpty());
    EXPECT_FALSE(QFile::exists(f.socketPath));
    f.run(2s);
    EXPECT_TRUE(f.link().isConnected());
}

TEST(BluetoothHandOver, ALaterSwitchVoidsTheEarliersPendingSteps)
{
    // To the daemon and straight back: the earlier load never runs and its probes
    // never take the keyboard back with a message.
    {
        HandOverFixture f(true, false);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(300ms);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
        f.run(10s);
        EXPECT_EQ(f.calls(), QStringList{kStop});
        EXPECT_FALSE(f.manager->hasAgentUserAlert());
        EXPECT_TRUE(f.link().isConnected());
    }
    // Back to the studio while the daemon's socket is still being probed, then the
    // daemon again: only the last hand-over's probes decide.
    {
        HandOverFixture f(true, false);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(1500ms);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
        f.run(700ms);
        ASSERT_TRUE(f.link().isConnected());
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(550ms);
        EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart, kStop, kLoad, kStart}));
        f.run(2499ms);
        EXPECT_FALSE(f.link().isConnected());
        EXPECT_EQ(f.log.lines().count(kNotStartedLog), 0);
        f.run(1ms);
        EXPECT_EQ(f.log.lines().count(kNotStartedLog), 1);
        EXPECT_TRUE(f.link().isConnected());
    }
    // An uninstall voids a pending hand-over and lets the link connect on its own.
    {
        HandOverFixture f;
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.manager->uninstall(&f.link());
        EXPECT_FALSE(f.link().suppressAutomaticConnection());
        EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);
        f.run(10s);
        EXPECT_EQ(f.calls(), (QStringList{kUnload, "remove lab.morvu.qivletconfig.agent"}));
    }
}

TEST(BluetoothHandOver, ViewsSwitchThroughTheRegisteredLink)
{
    HandOverFixture f;
    f.manager->selectBluetoothConnectionOwner("agentDaemon");  // no link registered yet
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);

    f.manager->setKeyboardLink(&f.link());
    f.manager->selectBluetoothConnectionOwner("AgentDaemon");
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);
    f.manager->selectBluetoothConnectionOwner("agentDaemon");
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
    EXPECT_TRUE(f.link().suppressAutomaticConnection());

    f.manager->uninstallAgent();
    EXPECT_FALSE(f.link().suppressAutomaticConnection());
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);

    // The link may go before the manager; a pending step then leaves it alone.
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.sim.link.reset();
    f.run(5s);
    f.manager->selectBluetoothConnectionOwner("qivletStudio");
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
}

// "一键启用联动" where the desktop has no user instance of systemd: the load fails, and
// the hand-over gives the keyboard back at once, in the service tool's words. The
// application holds the keyboard and the owner shown says so; asked again, the
// hand-over is tried again.
TEST(BluetoothHandOver, AFailedLoadGivesTheKeyboardBackAtOnceInTheToolsWords)
{
    HandOverFixture f(true, false);
    f.control.setResult(RecordingServiceControl::Verb::Load,
                        {false, QStringLiteral("Failed to connect to bus: No medium found")});
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    EXPECT_EQ(f.manager->bluetoothHolder(), BluetoothConnectionOwner::agentDaemon);
    f.run(550ms);
    EXPECT_EQ(f.calls(), QStringList{kLoad});
    EXPECT_FALSE(f.link().suppressAutomaticConnection());
    EXPECT_EQ(f.manager->agentUserAlertText(), kNotStartedAlert);
    EXPECT_EQ(f.manager->agentUserAlertDetails(), "systemctl --user：\nFailed to connect to bus: No medium found");
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
    EXPECT_EQ(f.manager->bluetoothHolder(), BluetoothConnectionOwner::qivletStudio);
    EXPECT_EQ(f.manager->property("bluetoothHolder").toString(), "qivletStudio");
    f.run(1s);
    EXPECT_TRUE(f.link().isConnected());

    f.manager->dismissAgentUserAlert();
    f.control.clearCalls();
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    EXPECT_TRUE(f.link().suppressAutomaticConnection());
    f.run(550ms);
    EXPECT_EQ(f.calls(), QStringList{kLoad});
    EXPECT_TRUE(f.manager->hasAgentUserAlert());
    EXPECT_EQ(f.manager->bluetoothHolder(), BluetoothConnectionOwner::qivletStudio);

    // Without the agent, too, the application is shown holding the keyboard.
    HandOverFixture none(false);
    none.manager->applyBluetoothOwner(BluetoothConnectionOwner::agentDaemon, none.link(), true);
    EXPECT_EQ(none.manager->bluetoothHolder(), BluetoothConnectionOwner::qivletStudio);
}

// A daemon that the unit did not start (one run by hand beside the application)
// stays when the studio takes the keyboard: its socket stays, it is asked over the
// socket to let the keyboard go, and it goes on answering. Handed the keyboard
// again, it is asked to hold it and the unit is left alone. A daemon of an earlier
// build that does not know the request keeps the keyboard, and the user is told.
TEST(BluetoothHandOver, ADaemonTheUnitDidNotStartIsAskedAndKeepsItsSocket)
{
    HandOverFixture f(true, false);
    StubDaemon daemon(f.socketPath, "{\"ok\":true,\"owner\":\"agentDaemon\"}\n");
    const auto asked = [&](const char* owner) {
        const QByteArray request = QByteArray("{\"cmd\":\"set_bluetooth_owner\",\"value\":\"") + owner + "\"}\n";
        return waitForEvents([&] { return daemon.requests().contains(request); }) && waitForEvents([&] {
                   return f.log.lines().filter(QStringLiteral(" 上运行")).size() > 0;
               });
    };

    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.run(550ms);
    ASSERT_TRUE(asked("agentDaemon"));
    f.run(3s);
    EXPECT_TRUE(f.calls().isEmpty()) << "the unit is left alone";
    EXPECT_FALSE(f.link().isConnected());
    EXPECT_EQ(f.manager->bluetoothHolder(), BluetoothConnectionOwner::agentDaemon);
    EXPECT_FALSE(f.manager->hasAgentUserAlert());

    daemon.setReply("{\"ok\":true,\"owner\":\"qivletStudio\"}\n");
    f.log.clear();
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
    EXPECT_EQ(f.calls(), QStringList{kStop});
    EXPECT_TRUE(QFile::exists(f.socketPath)) << "a live daemon's socket is never removed";
    ASSERT_TRUE(asked("qivletStudio"));
    EXPECT_TRUE(f.log.lines().contains(BluetoothHandOverTexts::otherDaemonReleasedLog(f.socketPath)));
    f.run(600ms);
    EXPECT_TRUE(f.link().isConnected());
    f.run(1s);
    EXPECT_TRUE(f.manager->isRunning());
    EXPECT_FALSE(f.manager->hasAgentUserAlert());

    // A daemon that does not know the request.
    daemon.setReply("{\"error\":\"unknown cmd: set_bluetooth_owner\"}\n");
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.run(550ms);
    f.log.clear();
    f.run(3s);
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
    ASSERT_TRUE(waitForEvents([&] { return f.manager->hasAgentUserAlert(); }));
    EXPECT_EQ(f.manager->agentUserAlertText(), BluetoothHandOverTexts::otherDaemonKeepsKeyboardAlert(f.socketPath));
    EXPECT_TRUE(QFile::exists(f.socketPath));
}

namespace {

// What the application does as it quits (QCoreApplication::aboutToQuit).
void quitting() { QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection); }

const QByteArray kLeaseRequest = "{\"cmd\":\"set_bluetooth_owner\",\"value\":\"qivletStudio\",\"lease\":true}\n";

}  // namespace

// The studio's edit borrows the keyboard without making the application its stored
// owner. A daemon of an earlier build lets go for good instead of lending: as before,
// its unit is stopped, and started again as the application quits; one run by hand
// is asked to hold the keyboard again then.
TEST(BluetoothHandOver, ADaemonTooOldForALeaseIsStoppedAndBroughtBackOnQuit)
{
    HandOverFixture f;
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.run(3s);
    ASSERT_TRUE(f.daemon);
    f.daemon->setReply("{\"ok\":true,\"owner\":\"qivletStudio\"}\n");
    f.control.clearCalls();

    f.manager->lendKeyboardToStudio(f.link());
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);
    EXPECT_TRUE(f.manager->isKeyboardLent());
    EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "agentDaemon") << "an edit's claim is not stored";
    ASSERT_TRUE(waitForEvents([&] { return f.calls() == QStringList{kStop}; })) << qPrintable(f.calls().join(' '));
    f.run(600ms);
    EXPECT_TRUE(f.link().isConnected());

    quitting();
    EXPECT_EQ(f.calls(), (QStringList{kStop, kStart}));
    EXPECT_FALSE(f.manager->isKeyboardLent());

    // A daemon run by hand, too old for the lease.
    HandOverFixture g(true, false);
    StubDaemon byHand(g.socketPath, "{\"ok\":true,\"owner\":\"agentDaemon\"}\n");
    g.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, g.link());
    g.run(3s);
    byHand.setReply("{\"ok\":true,\"owner\":\"qivletStudio\"}\n");
    g.manager->lendKeyboardToStudio(g.link());
    ASSERT_TRUE(waitForEvents([&] { return byHand.requests().contains(kLeaseRequest) && !g.calls().isEmpty(); }));
    const qsizetype leased = byHand.requests().lastIndexOf(kLeaseRequest);
    quitting();
    // Asked at once, before the quit goes on (the daemon's status queries may come in between).
    EXPECT_TRUE(byHand.requests().mid(leased).contains("{\"cmd\":\"set_bluetooth_owner\",\"value\":\"agentDaemon\"}\n"));
    EXPECT_EQ(g.calls(), QStringList{kStop}) << "the unit is not started beside a daemon that answers";
}

// The user's own choice of the application on the device page, made while the edit
// borrows the keyboard, is stored and stands: the daemon lets go for good, nothing is
// brought back on quit.
TEST(BluetoothHandOver, ChoosingTheApplicationWhileEditingKeepsTheDaemonOff)
{
    HandOverFixture f(true, false);
    StubDaemon byHand(f.socketPath, "{\"ok\":true,\"owner\":\"agentDaemon\"}\n");
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.run(3s);
    byHand.setReply("{\"ok\":true,\"owner\":\"qivletStudio\",\"lease\":true}\n");
    f.manager->lendKeyboardToStudio(f.link());
    ASSERT_TRUE(waitForEvents([&] { return byHand.requests().contains(kLeaseRequest); }));
    f.run(1s);
    EXPECT_TRUE(f.calls().isEmpty()) << "a daemon that lends keeps its unit running";

    byHand.setReply("{\"ok\":true,\"owner\":\"qivletStudio\"}\n");
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
    EXPECT_FALSE(f.manager->isKeyboardLent());
    EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "qivletStudio");
    ASSERT_TRUE(waitForEvents([&] {
        return byHand.requests().contains("{\"cmd\":\"set_bluetooth_owner\",\"value\":\"qivletStudio\"}\n");
    }));
    const qsizetype asked = byHand.requests().size();
    quitting();
    f.run(1s);
    const QList<QByteArray> later = byHand.requests().mid(asked);
    EXPECT_TRUE(std::none_of(later.begin(), later.end(), [](const QByteArray& request) { return request.contains("set_bluetooth_owner"); }))
        << "the daemon is asked nothing of the keyboard on quit";
    EXPECT_EQ(f.calls(), QStringList{kStop});
}

namespace {

// A daemon that has stopped (SIGSTOP): its socket takes connections into its queue
// and answers nothing, until answer() serves the oldest one as a daemon that woke up.
class StoppedDaemon {
public:
    explicit StoppedDaemon(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(m_fd, 16), 0);
    }
    ~StoppedDaemon()
    {
        for (int fd : m_served)
            ::close(fd);
        ::close(m_fd);
    }
    // The oldest waiting connection that asks for the keyboard (the probes and status
    // questions before it are closed unanswered): what it sent, after `reply` went back on it.
    QByteArray answer(const QByteArray& reply)
    {
        for (;;) {
            const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return {};
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0 || !QByteArray(buffer, int(n)).startsWith("{\"cmd\":\"set_bluetooth_owner\"")) {
                ::close(fd);
                continue;
            }
            // A connection its client has let go takes no reply; that is all right.
            [[maybe_unused]] const ssize_t sent = ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
            m_served << fd;
            return QByteArray(buffer, int(n));
        }
    }

private:
    int m_fd = -1;
    QList<int> m_served;
};

}  // namespace

// The studio's request for the keyboard has a deadline: a daemon that does not answer
// is told of in one sentence with a retry, the link connects nothing meanwhile (the
// daemon may still hold the keyboard), and a late answer completes the hand-over, as
// does the answer to a retry.
TEST(BluetoothHandOver, ARequestTheDaemonDoesNotAnswerInTimeIsToldOfAndCompletesLate)
{
    const QString timedOut = BluetoothHandOverTexts::requestTimedOut(3);
    EXPECT_EQ(timedOut, QStringLiteral("Agent 在 3 秒内没有交出键盘，可能已停止响应：点「重试」再要一次，或在「Agent → 联动」里重启 Agent。"));
    const QByteArray lease("{\"ok\":true,\"owner\":\"qivletStudio\",\"lease\":true}\n");
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "answered after a retry" : "answered late");
        SimulatedLink sim{QStringLiteral("agentDaemon")};
        QivletBLEManager& link = sim.create();
        sim.settle();
        RecordingServiceControl control;
        const QString socketPath = sim.home.file("qivlet.sock");
        StoppedDaemon daemon(socketPath);
        AgentManager::Options options;
        options.socketPath = socketPath;
        options.defaults = sim.defaults.get();
        options.scheduler = &sim.scheduler;
        options.serviceControl = &control;
        AgentManager manager(options);

        manager.lendKeyboardToStudio(link);
        sim.settle();
        EXPECT_TRUE(link.suppressAutomaticConnection()) << "the link waits for the daemon's answer";
        sim.run(StudioKeyboardLease::kAnswerDeadline - 100ms);
        EXPECT_TRUE(manager.keyboardProblem().isEmpty());
        sim.run(200ms);
        EXPECT_EQ(manager.keyboardProblem(), timedOut);
        EXPECT_TRUE(manager.keyboardRetryOffered());
        sim.run(10s);
        EXPECT_FALSE(link.isConnected());
        EXPECT_FALSE(link.isScanning());

        if (retry) {
            manager.retryKeyboardRequest();
            EXPECT_TRUE(manager.keyboardProblem().isEmpty());
            // The first request was let go: the daemon finds it closed, and serves the retry.
            EXPECT_EQ(daemon.answer(lease), AgentSocketClient::bluetoothLeaseRequest());
        }
        EXPECT_EQ(daemon.answer(lease), AgentSocketClient::bluetoothLeaseRequest());
        EXPECT_TRUE(waitForEvents([&] {
            sim.settle();
            return link.isConnected();
        })) << "the hand-over did not complete";
        EXPECT_TRUE(manager.keyboardProblem().isEmpty());
        EXPECT_FALSE(manager.keyboardRetryOffered());
        EXPECT_TRUE(manager.isKeyboardLent());
    }
}
