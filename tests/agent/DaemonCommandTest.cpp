// The socket commands of the daemon, on a fake keyboard link and a manual clock.
#include "DaemonTestAgent.h"

#include "agent/DaemonClientConnection.h"
#include "agent/DaemonKeyboardHandOver.h"
#include "agent/DaemonReply.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

const QString kOverrideKey = QString::fromLatin1(QivletAgent::kOverrideKey);

class DaemonCommandTest : public ::testing::Test, protected DaemonTestAgent {
protected:
    void SetUp() override { link->setConnected(true); }
    std::vector<quint8> written() const { return link->writtenStates(); }
};

TEST_F(DaemonCommandTest, StateWritesTheClampedValueAndArmsOnlyForAnInteger)
{
    const struct {
        const char* request;
        std::vector<quint8> written;
        bool armed;
    } cases[] = {
        {R"({"cmd":"state","value":3})", {3}, true},
        {R"({"cmd":"state","value":3.0})", {3}, true},
        {R"({"cmd":"state","value":300})", {255}, true},
        {R"({"cmd":"state","value":-1})", {0}, true},
        {R"({"cmd":"state"})", {}, false},
        {R"({"cmd":"state","value":"3"})", {}, false},
        {R"({"cmd":"state","value":2.5})", {}, false},
        {R"({"cmd":"state","value":null})", {}, false},
        {R"({"cmd":"state","value":[3]})", {}, false},
    };
    for (const auto& c : cases) {
        restart();
        link->setConnected(true);
        EXPECT_EQ(reply(c.request), json(R"({"ok":true})")) << c.request;
        EXPECT_EQ(written(), c.written) << c.request;
        EXPECT_EQ(agent->watchdog().isArmed(), c.armed) << c.request;
        if (!c.written.empty()) {
            EXPECT_EQ(agent->lastSentState(), c.written.back());
            EXPECT_EQ(liveState().value(QStringLiteral("stateValue")).toInt(-1), c.written.back()) << c.request;
        }
    }
}

TEST_F(DaemonCommandTest, LightStateLogLineShowsTheFrame)
{
    reply(R"({"cmd":"state","value":5})");
    reply(R"({"cmd":"state","value":255})");
    EXPECT_TRUE(log.contains(QStringLiteral("→ LED 状态 5: AA BB 90 05 CC DD")));
    EXPECT_TRUE(log.contains(QStringLiteral("→ LED 状态 255: AA BB 90 FF CC DD")));
}

TEST_F(DaemonCommandTest, WithoutKeyboardALightStateIsOnlyLoggedAndItsWorkRecorded)
{
    reply(R"({"cmd":"state","value":3})");
    const QJsonObject before = liveState();
    link->setConnected(false);
    scheduler.advance(2s);
    reply(R"({"cmd":"state","value":5})");
    EXPECT_TRUE(log.contains(QStringLiteral("LED 状态 5: 未连接")));
    EXPECT_EQ(agent->lastSentState(), 3);
    const QJsonObject after = liveState();
    for (const char* key : {"stateValue", "stateTs"})
        EXPECT_EQ(after.value(QLatin1String(key)), before.value(QLatin1String(key))) << key;
    // The tool's Stop still ends its work for whoever reads the file.
    EXPECT_EQ(before.value(QStringLiteral("working")), QJsonValue(true));
    EXPECT_EQ(after.value(QStringLiteral("working")), QJsonValue(false));
    EXPECT_EQ(after.value(QStringLiteral("workingTs")).toDouble(), before.value(QStringLiteral("workingTs")).toDouble() + 2);
}

// Work as the hooks report it, not as the daemon runs: a daemon that starts records
// none (also after one that ended mid-way), a prompt, a tool or a permission starts
// it, a Stop or a session's end ends it, and what says nothing of work keeps it.
TEST_F(DaemonCommandTest, TheLiveStateFileRecordsWhetherAToolWorks)
{
    const auto working = [this] { return liveState().value(QStringLiteral("working")); };
    EXPECT_EQ(working(), QJsonValue(false)) << "a daemon alone";

    const struct {
        std::vector<const char*> requests;
        bool working;
    } cases[] = {
        {{R"({"cmd":"state","value":4})"}, false},                          // a tool opened
        {{R"({"cmd":"state","value":0})"}, false},                          // a reminder at rest
        {{R"({"cmd":"state","value":7})"}, true},                           // a prompt
        {{R"({"cmd":"state","value":3})", "2"}, true},                      // a tool, also as a bare state
        {{R"({"cmd":"permission"})"}, true},
        {{R"({"cmd":"state","value":7})", R"({"cmd":"state","value":0})"}, true},  // the dialog's reminder
        {{R"({"cmd":"state","value":7})", R"({"cmd":"state","value":6})"}, true},  // one task of the turn
        {{R"({"cmd":"state","value":7})", R"({"cmd":"state","value":4})"}, true},  // compaction restarts the session
        {{R"({"cmd":"state","value":3})", R"({"cmd":"state","value":5})"}, false},
        {{R"({"cmd":"state","value":3})", R"({"cmd":"state","value":8})"}, false},
        {{R"({"cmd":"state","value":5})", R"({"cmd":"state","value":0})"}, false},
        {{R"({"cmd":"state_with_reset","value":3,"resetValue":5,"delayMs":100})"}, true},
    };
    for (const auto& c : cases) {
        restart();
        link->setConnected(true);
        for (const char* request : c.requests)
            send(request);
        EXPECT_EQ(working(), QJsonValue(c.working)) << c.requests.back();
        EXPECT_EQ(agent->isToolWorking(), c.working) << c.requests.back();
    }
    // The temporary state's reset to stop ends the work too.
    scheduler.advance(100ms);
    EXPECT_EQ(working(), QJsonValue(false));

    // A daemon that starts after one that ended at work records none.
    send(R"({"cmd":"state","value":3})");
    ASSERT_EQ(working(), QJsonValue(true));
    restart();
    EXPECT_EQ(working(), QJsonValue(false));
}

TEST_F(DaemonCommandTest, BareLightStateIsAppliedWithoutReplyOrArming)
{
    const auto pending = send("5\n");
    EXPECT_FALSE(pending->has_value());
    EXPECT_EQ(written(), std::vector<quint8>{5});
    EXPECT_FALSE(agent->watchdog().isArmed());
}

TEST_F(DaemonCommandTest, StateWithResetFallsBackAfterItsDelay)
{
    EXPECT_EQ(reply(R"({"cmd":"state_with_reset","value":6})"), json(R"({"ok":true})"));
    EXPECT_FALSE(agent->watchdog().isArmed());
    scheduler.advance(1199ms);
    EXPECT_EQ(written(), std::vector<quint8>{6});
    scheduler.advance(1ms);
    EXPECT_EQ(written(), (std::vector<quint8>{6, 4}));
    EXPECT_TRUE(log.contains(QStringLiteral("自动回落灯态：temporary state 6 -> reset 4")));

    // Reasons carry the values as received; the states are clamped.
    reply(R"({"cmd":"state_with_reset","value":300,"resetValue":-3,"delayMs":10})");
    scheduler.advance(10ms);
    EXPECT_EQ(written(), (std::vector<quint8>{6, 4, 255, 0}));
    EXPECT_TRUE(log.contains(QStringLiteral("自动回落灯态：temporary state 300 -> reset -3")));

    // A negative delay falls back at once.
    reply(R"({"cmd":"state_with_reset","delayMs":-50})");
    scheduler.runDue();
    EXPECT_EQ(written(), (std::vector<quint8>{6, 4, 255, 0, 0, 4}));
}

TEST_F(DaemonCommandTest, AnyLightStateCancelsAPendingFallBack)
{
    const char* cancellers[] = {R"({"cmd":"state","value":2})", R"({"cmd":"permission"})", "7",
                                R"({"cmd":"state_with_reset","value":1,"resetValue":8,"delayMs":5000})"};
    for (const char* canceller : cancellers) {
        restart();
        link->setConnected(true);
        reply(R"({"cmd":"state_with_reset","value":6})");
        scheduler.advance(500ms);
        send(canceller);
        scheduler.advance(1000ms);
        const auto states = written();
        EXPECT_NE(states.back(), 4) << canceller;
    }

    // Also while the keyboard is away.
    link->setConnected(false);
    reply(R"({"cmd":"state_with_reset","value":6})");
    reply(R"({"cmd":"state","value":2})");
    EXPECT_FALSE(agent->isResetPending());
}

TEST_F(DaemonCommandTest, PermissionWritesItsStateThenAnswersWithTheKeyboardsLever)
{
    reply(R"({"cmd":"set_switch_override","value":1})");
    const auto pending = send(R"({"cmd":"permission"})");
    EXPECT_EQ(written(), std::vector<quint8>{1});
    EXPECT_TRUE(agent->watchdog().isArmed());
    EXPECT_FALSE(pending->has_value());

    link->receiveStatus(status(0, 3));
    ASSERT_TRUE(pending->has_value());
    EXPECT_EQ(**pending, json(R"({"switchState":0,"lightMode":3})")) << "a fresh lever is not overridden";
    EXPECT_TRUE(log.contains(QStringLiteral("← permission 回包 switchState=Optional(0)")));
    EXPECT_FALSE(log.last().startsWith(QStringLiteral("（")));
}

TEST_F(DaemonCommandTest, LeverQueriesWithoutAFreshStatus)
{
    // A keyboard that does not answer, with and without a lever seen before.
    auto silent = send(R"({"cmd":"approval_status"})");
    scheduler.advance(1499ms);
    EXPECT_FALSE(silent->has_value());
    scheduler.advance(1ms);
    EXPECT_EQ(silent->value_or(QJsonObject{}), json(R"({"switchState":null,"lightMode":null})"));

    link->receiveStatus(status(2, 7));
    silent = send(R"({"cmd":"approval_status"})");
    scheduler.advance(1500ms);
    EXPECT_EQ(silent->value_or(QJsonObject{}), json(R"({"switchState":2,"lightMode":7})"));

    // A disconnect during the wait answers at once.
    auto dropped = send(R"({"cmd":"permission","value":4})");
    EXPECT_EQ(written().back(), 4);
    link->setConnected(false);
    EXPECT_EQ(dropped->value_or(QJsonObject{}), json(R"({"switchState":null,"lightMode":null})"));
    EXPECT_TRUE(log.contains(QStringLiteral("← permission 回包 switchState=Optional(<null>)")));
    EXPECT_EQ(log.last(), QStringLiteral("（switchState 缺省：批准链可能仍交回手动；请把「蓝牙」交给 Agent 并连上键盘。）"));

    // Without a keyboard: at once, from the override.
    reply(R"({"cmd":"set_switch_override","value":1})");
    EXPECT_EQ(reply(R"({"cmd":"permission"})"), json(R"({"switchState":1,"lightMode":null})"));
    EXPECT_EQ(log.last(), QStringLiteral("（拨杆非 0：PermissionRequest 将交回终端手动确认）"));
}

TEST_F(DaemonCommandTest, StatusAnswersFromTheCacheAndAsksOnlyWithoutOne)
{
    auto asked = send(R"({"cmd":"status"})");
    EXPECT_EQ(link->statusQueries(), 1);
    link->receiveStatus(status(0, 3));
    EXPECT_EQ(asked->value_or(QJsonObject{}), json(R"({"switchState":0,"lightMode":3})"));

    EXPECT_EQ(reply(R"({"cmd":"status"})"), json(R"({"switchState":0,"lightMode":3})"));
    reply(R"({"cmd":"set_switch_override","value":1})");
    EXPECT_EQ(reply(R"({"cmd":"status"})"), json(R"({"switchState":1,"lightMode":3})"));
    EXPECT_EQ(link->statusQueries(), 1);
    EXPECT_TRUE(written().empty());

    // approval_status asks whatever is cached.
    send(R"({"cmd":"approval_status"})");
    EXPECT_EQ(link->statusQueries(), 2);
}

TEST_F(DaemonCommandTest, SwitchOverrideIsStoredMirroredAndReported)
{
    UserDefaults& defaults = UserDefaults::forDomain(QString::fromLatin1(Paths::kAgentDomain));
    link->receiveStatus(status(0, 3));

    const struct {
        const char* request;
        const char* reply;
        std::optional<qint64> stored;
        qint64 fileLever;
    } steps[] = {
        {R"({"cmd":"set_switch_override","value":1})", R"({"ok":true,"switchState":1,"override":1})", 1, 1},
        {R"({"cmd":"set_switch_override","value":"0"})", R"({"ok":true,"switchState":1,"override":1})", 1, 1},
        {R"({"cmd":"set_switch_override","value":true})", R"({"ok":true,"switchState":1,"override":1})", 1, 1},
        {R"({"cmd":"set_switch_override","value":999})", R"({"ok":true,"switchState":255,"override":255})", 255, 255},
        {R"({"cmd":"set_switch_override","value":null})", R"({"ok":true,"switchState":0,"override":null})", std::nullopt, 0},
        {R"({"cmd":"set_switch_override","value":-7})", R"({"ok":true,"switchState":0,"override":0})", 0, 0},
        {R"({"cmd":"set_switch_override"})", R"({"ok":true,"switchState":0,"override":null})", std::nullopt, 0},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(reply(step.request), json(step.reply)) << step.request;
        EXPECT_EQ(defaults.integer(kOverrideKey), step.stored) << step.request;
        EXPECT_EQ(liveState().value(QStringLiteral("switchState")).toInteger(-1), step.fileLever) << step.request;
    }
    EXPECT_TRUE(written().empty()) << "the keyboard's lever is never written";
    EXPECT_TRUE(log.contains(QStringLiteral("拨杆 1 仅记录为软件覆盖；不发送旧 0x91。")));
    EXPECT_TRUE(log.contains(QStringLiteral("拨杆覆盖 = 清除（effective=0）")));
}

TEST_F(DaemonCommandTest, StoredOverrideLoadsClampedAndOtherTypesAreIgnored)
{
    UserDefaults& defaults = UserDefaults::forDomain(QString::fromLatin1(Paths::kAgentDomain));
    const struct {
        QVariant stored;
        std::optional<quint8> loaded;
    } cases[] = {
        {qint64(1), 1}, {qint64(300), 255}, {qint64(-2), 0}, {QStringLiteral("1"), std::nullopt}, {1.0, std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(defaults.setValue(kOverrideKey, c.stored));
        restart();
        EXPECT_EQ(agent->userSwitchOverride(), c.loaded) << c.stored.toString().toStdString();
    }
    // The start writes the loaded override into the live-state file.
    defaults.setInteger(kOverrideKey, 1);
    restart();
    EXPECT_EQ(liveState().value(QStringLiteral("switchState")).toInt(-1), 1);
}

TEST_F(DaemonCommandTest, StatusFrameMirrorsTheKeyboardInTheLiveStateFile)
{
    reply(R"({"cmd":"state","value":3})");
    const double stateTs = liveState().value(QStringLiteral("stateTs")).toDouble();
    scheduler.advance(2s);
    link->receiveStatus(status(0, 6, 2));
    QJsonObject file = liveState();
    EXPECT_EQ(file.value(QStringLiteral("lightMode")).toInt(-1), 6);
    EXPECT_EQ(file.value(QStringLiteral("switchState")).toInt(-1), 0);
    EXPECT_EQ(file.value(QStringLiteral("workMode")).toInt(-1), 2);
    EXPECT_EQ(file.value(QStringLiteral("stateValue")).toInt(-1), 3);
    EXPECT_EQ(file.value(QStringLiteral("stateTs")).toDouble(), stateTs);
    EXPECT_EQ(file.value(QStringLiteral("lightModeTs")).toDouble(), stateTs + 2);
    EXPECT_EQ(file.value(QStringLiteral("ts")).toDouble(), stateTs + 2);
    EXPECT_TRUE(log.contains(QStringLiteral("← status battery=100 light=6 switch=0")));

    // With an override the file shows it, not the frame's lever.
    reply(R"({"cmd":"set_switch_override","value":1})");
    link->receiveStatus(status(0, 6, 2));
    EXPECT_EQ(liveState().value(QStringLiteral("switchState")).toInt(-1), 1);
}

}  // namespace

// The application's hand-over with a daemon the unit did not start: it lets the
// keyboard go and keeps answering, and holds it again when asked; other values
// change nothing and say so.
TEST_F(DaemonCommandTest, BluetoothOwnerReleasesAndHoldsTheKeyboard)
{
    link->receiveStatus(status(0, 3));
    const struct {
        const char* request;
        const char* reply;
        bool released;
    } steps[] = {
        {R"({"cmd":"set_bluetooth_owner","value":"qivletStudio"})", R"({"ok":true,"owner":"qivletStudio"})", true},
        {R"({"cmd":"set_bluetooth_owner","value":"qivletStudio"})", R"({"ok":true,"owner":"qivletStudio"})", true},
        {R"({"cmd":"set_bluetooth_owner","value":"somebody"})", R"({"ok":false,"owner":"qivletStudio"})", true},
        {R"({"cmd":"set_bluetooth_owner","value":"agentDaemon"})", R"({"ok":true,"owner":"agentDaemon"})", false},
        {R"({"cmd":"set_bluetooth_owner"})", R"({"ok":false,"owner":"agentDaemon"})", false},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(reply(step.request), json(step.reply)) << step.request;
        EXPECT_EQ(link->isReleased(), step.released) << step.request;
    }
    // Released, the link let the keyboard go and the daemon still answers the hooks.
    reply(R"({"cmd":"set_bluetooth_owner","value":"qivletStudio"})");
    EXPECT_FALSE(link->isConnected());
    EXPECT_EQ(reply(R"({"cmd":"state","value":3})"), json(R"({"ok":true})"));
    EXPECT_EQ(reply(R"({"cmd":"status"})"), json(R"({"switchState":null,"lightMode":null})"));
}

namespace {

// The hand-over on real connections: one end of a socket pair is the daemon's
// connection, the test holds the other as the application would.
class DaemonKeyboardLeaseTest : public DaemonCommandTest {
protected:
    struct Answer {
        QJsonObject reply;
        int client = -1;  // the application's end, still open
    };

    Answer ask(const QByteArray& request)
    {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        auto connection = std::make_shared<DaemonClientConnection>(ends[0]);
        agent->handleRequest(
            DaemonRequest::parse(request),
            [connection](const QJsonObject& reply) { connection->reply(DaemonReply::line(reply)); }, connection);
        char buffer[256];
        const ssize_t n = ::recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT);
        EXPECT_GT(n, 0) << request.constData();
        return {QJsonDocument::fromJson(QByteArray(buffer, n > 0 ? static_cast<int>(n) : 0)).object(), ends[1]};
    }
    Answer lease() { return ask(R"({"cmd":"set_bluetooth_owner","value":"qivletStudio","lease":true})"); }

    // Whether the daemon has closed its end: nothing more comes.
    static bool closedByDaemon(int client)
    {
        char byte;
        return ::recv(client, &byte, 1, MSG_DONTWAIT) == 0;
    }
    bool leasesEnd(std::size_t left)
    {
        return waitForEvents([&] { return agent->keyboardHandOver().openLeases() == left; }, 5s);
    }
};

TEST_F(DaemonKeyboardLeaseTest, TheKeyboardComesBackWhenTheLastLeaseCloses)
{
    const Answer first = lease();
    EXPECT_EQ(first.reply, json(R"({"ok":true,"owner":"qivletStudio","lease":true})"));
    EXPECT_TRUE(link->isReleased());
    EXPECT_FALSE(link->isConnected());
    EXPECT_FALSE(closedByDaemon(first.client));

    // Whatever the application sends on its lease is dropped; the lease stays.
    ASSERT_EQ(::send(first.client, "x\n", 2, MSG_NOSIGNAL), 2);
    const Answer second = lease();
    EXPECT_EQ(second.reply.value(QLatin1String("lease")), QJsonValue(true));
    EXPECT_EQ(agent->keyboardHandOver().openLeases(), 2U);

    // Hooks are still served meanwhile.
    EXPECT_EQ(reply(R"({"cmd":"state","value":3})"), json(R"({"ok":true})"));

    ::close(first.client);
    ASSERT_TRUE(leasesEnd(1));
    EXPECT_TRUE(link->isReleased());

    // A half-close ends a lease as a close does.
    ::shutdown(second.client, SHUT_WR);
    ASSERT_TRUE(leasesEnd(0));
    EXPECT_FALSE(link->isReleased());
    EXPECT_TRUE(log.contains(QStringLiteral("Qivlet Studio 的连接已关闭，收回键盘")));
    ::close(second.client);
}

TEST_F(DaemonKeyboardLeaseTest, AReleaseForGoodOutlastsTheLeasesAndAHoldEndsThem)
{
    // A release without a lease: the daemon closes that connection itself, and the
    // keyboard stays with the application.
    const Answer plain = ask(R"({"cmd":"set_bluetooth_owner","value":"qivletStudio"})");
    EXPECT_EQ(plain.reply, json(R"({"ok":true,"owner":"qivletStudio"})"));
    EXPECT_TRUE(closedByDaemon(plain.client));
    ::close(plain.client);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->isReleased());

    // A lease ends the release for good ...
    const Answer leased = lease();
    // ... and a release for good, asked for while the lease is open, outlasts it.
    const Answer again = ask(R"({"cmd":"set_bluetooth_owner","value":"qivletStudio"})");
    ::close(again.client);
    ::close(leased.client);
    ASSERT_TRUE(leasesEnd(0));
    EXPECT_TRUE(link->isReleased());

    // Holding again ends every open lease: the application sees its connection close.
    const Answer held = lease();
    const Answer hold = ask(R"({"cmd":"set_bluetooth_owner","value":"agentDaemon"})");
    EXPECT_EQ(hold.reply, json(R"({"ok":true,"owner":"agentDaemon"})"));
    EXPECT_FALSE(link->isReleased());
    EXPECT_EQ(agent->keyboardHandOver().openLeases(), 0U);
    EXPECT_TRUE(closedByDaemon(held.client));
    ::close(held.client);
    ::close(hold.client);

    // Fed without a connection, a lease cannot be watched: it is a release for good,
    // and the reply does not claim a lease.
    EXPECT_EQ(reply(R"({"cmd":"set_bluetooth_owner","value":"qivletStudio","lease":true})"),
              json(R"({"ok":true,"owner":"qivletStudio"})"));
}

}  // namespace

// A daemon started while a copy of the application uses the keyboard connects nothing:
// it waits to be asked (a lease, a release, a hold), or for the application to be done
// with the keyboard, which it looks at once a period.
TEST(DaemonStartBesideTheStudio, ItWaitsToBeAskedBeforeItConnects)
{
    using namespace std::chrono_literals;
    const auto period = DaemonKeyboardHandOver::kStudioWatchPeriod;
    bool studioUses = true;
    DaemonTestAgent d;
    d.restart([&] { return studioUses; });
    EXPECT_TRUE(d.link->isReleased()) << "it connected beside the studio";
    d.scheduler.advance(period * 5);
    EXPECT_TRUE(d.link->isReleased());
    studioUses = false;
    d.scheduler.advance(period);
    EXPECT_FALSE(d.link->isReleased()) << "it waits on once the studio is done";
    EXPECT_TRUE(d.log.contains(QStringLiteral("Qivlet Studio 不再用键盘，连接"))) << d.log.join('\n').toStdString();

    // Asked to hold the keyboard, it stops waiting at once.
    studioUses = true;
    d.restart([&] { return studioUses; });
    ASSERT_TRUE(d.link->isReleased());
    d.reply(R"({"cmd":"set_bluetooth_owner","value":"agentDaemon"})");
    EXPECT_FALSE(d.link->isReleased());
    d.scheduler.advance(period * 3);
    EXPECT_FALSE(d.link->isReleased());

    // Beside no studio that uses the keyboard, it connects as ever.
    studioUses = false;
    d.restart([&] { return studioUses; });
    EXPECT_FALSE(d.link->isReleased());
}
