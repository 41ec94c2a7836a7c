// The daemon's commands on its Bluetooth link to the simulated keyboard in process.
#include "agent/BleAgentKeyboardLink.h"
#include "agent/DaemonRequest.h"
#include "agent/QivletAgent.h"
#include "foundation/ManualScheduler.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"
#include "support/HexBytes.h"
#include "support/JsonText.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Drives a QivletAgent and its Bluetooth link against a simulated keyboard in the same process, on
// a clock that moves when the test moves it. send() passes a request in and hands back a slot that
// the reply callback fills; runDue() or advance() lets the link and the keyboard do their queued
// work. Checks read that slot, the frames the keyboard received, the log and the live state file.
// SetUp() has already run the connecting, so tests start with the keyboard connected.
class DaemonLinkTest : public ::testing::Test {
protected:
    TempHome home;
    ManualScheduler scheduler;
    SimulatedBleTransport transport{scheduler};
    SimulatedKeyboard& keyboard = transport.keyboard();
    QStringList log;
    // Declared last so that it is destroyed first, while the scheduler, the transport and the log
    // that it was given still exist.
    std::unique_ptr<QivletAgent> agent;

    void SetUp() override
    {
        QivletAgent::Services services;
        services.link = std::make_unique<BleAgentKeyboardLink>(transport, scheduler);
        services.scheduler = &scheduler;
        agent = std::make_unique<QivletAgent>(home.file(QStringLiteral("agent.sock")), std::move(services));
        agent->onLog = [this](const QString& message) { log << message; };
        scheduler.runDue();
    }

    using Pending = std::shared_ptr<std::optional<QJsonObject>>;
    // The slot is shared because the callback may run after this returns. An empty optional means
    // no reply yet, which an empty JSON object could not tell apart.
    Pending send(const QByteArray& request)
    {
        auto pending = std::make_shared<std::optional<QJsonObject>>();
        agent->handleRequest(DaemonRequest::parse(request), [pending](const QJsonObject& reply) { *pending = reply; });
        return pending;
    }
    // Sends and lets the keyboard answer.
    QJsonObject reply(const QByteArray& request)
    {
        const auto pending = send(request);
        scheduler.runDue();
        EXPECT_TRUE(pending->has_value()) << request.constData();
        return pending->value_or(QJsonObject{});
    }
    // What the daemon holds back for a moment is in the file too.
    QJsonObject liveState() const
    {
        agent->liveState().flush();
        return QJsonDocument::fromJson(home.read(QStringLiteral(".local/state/QivletConfig/current-ide-state.json")))
            .object();
    }
    // -1 stands for a missing key or a non-number, so neither is mistaken for a real 0.
    static int value(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toInt(-1); }
};

TEST_F(DaemonLinkTest, StateWritesTheFrameAndTheLiveStateFile)
{
    ASSERT_TRUE(agent->link().isConnected());
    // The first status frame already reached the file.
    EXPECT_TRUE(log.contains(QStringLiteral("← status battery=87 light=0 switch=0")));
    EXPECT_EQ(value(liveState(), "workMode"), 0);

    EXPECT_EQ(reply(R"({"cmd":"state","value":3})"), json(R"({"ok":true})"));
    EXPECT_EQ(keyboard.receivedFrames().last(), hex("AABB9003CCDD"));
    EXPECT_EQ(value(liveState(), "stateValue"), 3);
    EXPECT_EQ(agent->lastSentState(), 3);
}

TEST_F(DaemonLinkTest, PermissionAndStatusReportTheKeyboardsLever)
{
    // The keyboard shows the light state's mapping as its light mode.
    const auto lever = [this](int switchState) {
        return QJsonObject{{"switchState", switchState}, {"lightMode", keyboard.lightMode()}};
    };
    // Kept in a variable because the command itself may change the light mode: lever() must read
    // the keyboard after the reply, and the arguments of one EXPECT_EQ have no fixed order.
    const QJsonObject first = reply(R"({"cmd":"permission"})");
    EXPECT_EQ(first, lever(0));
    // The light state goes out before the query.
    const auto frames = keyboard.receivedFrames();
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames.mid(frames.size() - 2), (QList<QByteArray>{hex("AABB9001CCDD"), hex("AABB00CCDD")}));

    keyboard.moveLever(1);
    scheduler.runDue();
    const QJsonObject status = reply(R"({"cmd":"status"})");
    EXPECT_EQ(status, lever(1));
    const QJsonObject permission = reply(R"({"cmd":"permission"})");
    EXPECT_EQ(permission, lever(1));
    EXPECT_EQ(value(liveState(), "switchState"), 1);
    EXPECT_EQ(value(liveState(), "lightMode"), keyboard.lightMode());
}

TEST_F(DaemonLinkTest, ASilentKeyboardIsAnsweredFromTheCacheAfterTheWait)
{
    keyboard.moveLever(1);
    scheduler.runDue();
    keyboard.dropReplies(0x00);
    const auto pending = send(R"({"cmd":"approval_status"})");
    // The wait is 1500 ms: at 1499 there is no reply yet, and one more millisecond brings the
    // cached lever 1, from the move reported before replies were dropped.
    scheduler.advance(1499ms);
    EXPECT_FALSE(pending->has_value());
    scheduler.advance(1ms);
    EXPECT_EQ(pending->value_or(QJsonObject{}), json(R"({"switchState":1,"lightMode":0})"));
    // A keyboard that answers no command is connected all the same, and the status says so when asked.
    EXPECT_EQ(reply(R"({"cmd":"status","connected":true})").value("connected"), QJsonValue(true));
}

TEST_F(DaemonLinkTest, WithoutTheKeyboardRepliesFollowTheNotConnectedRules)
{
    // The daemon knows lever 1 before the loss, so the nulls below show that it is not reported
    // from the cache.
    keyboard.moveLever(1);
    scheduler.runDue();
    const auto waiting = [&] {
        keyboard.dropReplies(0x00);
        return send(R"({"cmd":"approval_status"})");
    }();
    // Unreachable first, so that an attempt to reconnect during runDue() cannot succeed. The clock
    // is not advanced here, so the reply does not come from the 1500 ms wait running out.
    keyboard.setReachable(false);
    keyboard.disconnectAll();
    scheduler.runDue();
    // The waiting query is answered at once, without the lever of the gone keyboard.
    EXPECT_EQ(waiting->value_or(QJsonObject{}), json(R"({"switchState":null,"lightMode":null})"));
    const QJsonObject file = liveState();

    // Cleared here so that the empty list checked below covers what was sent since the loss.
    keyboard.clearReceived();
    EXPECT_EQ(reply(R"({"cmd":"state","value":6})"), json(R"({"ok":true})"));
    EXPECT_TRUE(log.contains(QStringLiteral("LED 状态 6: 未连接")));
    EXPECT_EQ(reply(R"({"cmd":"permission"})"), json(R"({"switchState":null,"lightMode":null})"));
    EXPECT_EQ(reply(R"({"cmd":"status"})"), json(R"({"switchState":null,"lightMode":null})"));
    EXPECT_EQ(reply(R"({"cmd":"status","connected":true})"), json(R"({"switchState":null,"lightMode":null,"connected":false})"));
    // 0 differs from the keyboard's last lever 1, so the 0 in the next reply must come from the
    // override.
    reply(R"({"cmd":"set_switch_override","value":0})");
    EXPECT_EQ(reply(R"({"cmd":"status"})"), json(R"({"switchState":0,"lightMode":null})"));
    EXPECT_TRUE(keyboard.receivedFrames().isEmpty());
    EXPECT_EQ(value(liveState(), "stateValue"), value(file, "stateValue"));

    // Back in range: the known keyboard is connected again and reports its lever.
    keyboard.clearFaults();
    keyboard.setReachable(true);
    scheduler.advance(2s);
    ASSERT_TRUE(agent->link().isConnected());
    // Without a value the command lifts the override; left in place, it would hide the keyboard's
    // lever 1 behind 0.
    reply(R"({"cmd":"set_switch_override"})");
    EXPECT_EQ(reply(R"({"cmd":"status"})"), json(R"({"switchState":1,"lightMode":0})"));
}

}  // namespace
