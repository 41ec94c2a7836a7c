// The daemon's Bluetooth link on the simulated keyboard in process, on a manual clock.
#include "agent/AgentFrames.h"
#include "agent/BleAgentKeyboardLink.h"
#include "foundation/ManualScheduler.h"
#include "platform/KeyboardGatt.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"
#include "support/HexBytes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(AgentLinkFramesTest, BuildsTheTwoFrames)
{
    EXPECT_EQ(AgentFrames::lightState(7), hex("AABB9007CCDD"));
    EXPECT_EQ(AgentFrames::lightState(255), hex("AABB90FFCCDD"));
    EXPECT_EQ(AgentFrames::statusQuery(), hex("AABB00CCDD"));
}

TEST(AgentLinkFramesTest, ReadsOnlyStatusFrames)
{
    const struct {
        const char* bytes;
        std::optional<AgentDeviceStatus> status;
    } cases[] = {
        {"AABB0064C40102010300CCDD", AgentDeviceStatus{100, -60, 1, 2, 1, 3, 0}},
        {"AABB0064C4010201030023CCDD", AgentDeviceStatus{100, -60, 1, 2, 1, 3, 0}},  // byte 10 not read
        {"AABB00FF80FFFFFFFFFFCCDD", AgentDeviceStatus{255, -128, 255, 255, 255, 255, 255}},
        {"AABB00FF7F0000000001CCDD", AgentDeviceStatus{255, 127, 0, 0, 0, 0, 1}},
        {"AABB0164C40102010300CCDD", std::nullopt},  // another command
        {"AABB0064C401020103CCDD", std::nullopt},    // 11 bytes
        {"AABA0064C40102010300CCDD", std::nullopt},
        {"ABBB0064C40102010300CCDD", std::nullopt},
        {"AABB0064C40102010300CDDD", std::nullopt},
        {"AABB0064C40102010300CCDC", std::nullopt},
        {"AABB9000CCDD", std::nullopt},  // a reply to a light state
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgentFrames::parseDeviceStatus(hex(c.bytes)), c.status) << c.bytes;
}

TEST(AgentLinkTest, NameMatchesOnlyAtTheStartInAnyCase)
{
    const struct {
        const char* name;
        bool matches;
    } cases[] = {
        {"Qivlet Keyboard", true}, {"qivlet", true}, {"QIVLET-2", true}, {"QiVlEt", true},
        {"nimbo code", true},      {"Nimbo Code K2", true}, {"NIMBO CODE", true},
        {"My Qivlet", false},      {" Qivlet", false},      {"nimbocode", false},
        {"nimbo", false},          {"Qivle", false},        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BleAgentKeyboardLink::nameMatches(QString::fromUtf8(c.name)), c.matches) << c.name;
}

// A link on the in-process simulator; events arrive when the test runs the clock.
class AgentLinkFixture : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    SimulatedBleTransport transport{scheduler};
    SimulatedKeyboard& keyboard = transport.keyboard();
    std::unique_ptr<SimulatedKeyboard> extra;  // a further device, when a test needs one
    std::unique_ptr<BleAgentKeyboardLink> link;
    QStringList log;
    std::vector<AgentDeviceStatus> received;

    void startLink()
    {
        link = std::make_unique<BleAgentKeyboardLink>(transport, scheduler);
        QObject::connect(link.get(), &AgentKeyboardLink::message, [this](const QString& text) { log << text; });
        QObject::connect(link.get(), &AgentKeyboardLink::statusReceived,
                         [this](const AgentDeviceStatus& status) { received.push_back(status); });
        link->start();
        settle();
    }
    void settle() { scheduler.runDue(); }
    void advance(std::chrono::milliseconds by) { scheduler.advance(by); }

    // Every answer a request got, in order.
    using Answers = std::shared_ptr<std::vector<std::optional<AgentDeviceStatus>>>;
    Answers request(std::chrono::milliseconds timeout = 1500ms)
    {
        auto answers = std::make_shared<std::vector<std::optional<AgentDeviceStatus>>>();
        link->requestStatus(timeout, [answers](std::optional<AgentDeviceStatus> status) { answers->push_back(status); });
        return answers;
    }
    QList<QByteArray> frames() const { return keyboard.receivedFrames(); }
    AgentDeviceStatus keyboardStatus() const
    {
        return {keyboard.battery(), keyboard.rssi(), keyboard.firmwareMain(), keyboard.firmwareSub(),
                keyboard.workMode(), keyboard.lightMode(), keyboard.lever()};
    }
};

TEST_F(AgentLinkFixture, ScansSubscribesAndAsksForTheStatusOnceReady)
{
    startLink();
    EXPECT_TRUE(link->isConnected());
    EXPECT_EQ(log, QStringList({"蓝牙就绪", "开始扫描…", "发现: Qivlet Keyboard", "已连接: Qivlet Keyboard",
                                "命令通道就绪", "通知通道已订阅"}));
    // The first query was written unasked, and its answer is the last status.
    EXPECT_EQ(frames(), QList<QByteArray>{hex("AABB00CCDD")});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front(), keyboardStatus());
    EXPECT_EQ(link->lastStatus(), keyboardStatus());

    link->writeLightState(3);
    settle();
    EXPECT_EQ(frames().last(), hex("AABB9003CCDD"));
    // The keyboard's reply to the light state is not a status frame.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(AgentLinkFixture, ScanIgnoresOtherDevicesUntilAKeyboardComesIntoRange)
{
    keyboard.setName(QStringLiteral("My Qivlet"));
    startLink();
    advance(60s);
    EXPECT_FALSE(link->isConnected());
    EXPECT_EQ(log.last(), QStringLiteral("开始扫描…"));

    // A nameless device is known by its advertised name.
    extra = std::make_unique<SimulatedKeyboard>();
    extra->setAddress(QStringLiteral("C0:DE:51:4B:00:02"));
    extra->setName(QString());
    extra->setAdvertisedName(QStringLiteral("nimbo CODE 2"));
    transport.addKeyboard(extra.get());
    settle();
    EXPECT_TRUE(link->isConnected());
    EXPECT_TRUE(log.contains(QStringLiteral("发现: nimbo CODE 2")));
    EXPECT_TRUE(log.contains(QStringLiteral("已连接: ?")));
    EXPECT_EQ(extra->connectedClients(), 1);
    EXPECT_EQ(keyboard.connectedClients(), 0);
}

TEST_F(AgentLinkFixture, TakesAKeyboardTheSystemHoldsWithoutScanning)
{
    keyboard.setAdvertising(false);
    keyboard.setSystemConnected(true);
    startLink();
    EXPECT_TRUE(link->isConnected());
    EXPECT_EQ(log.mid(0, 3), QStringList({"蓝牙就绪", "系统已连接: Qivlet Keyboard", "已连接: Qivlet Keyboard"}));
}

TEST_F(AgentLinkFixture, SkipsANamelessSystemKeyboardAndScans)
{
    keyboard.setName(QString());
    keyboard.setSystemConnected(true);
    startLink();
    EXPECT_FALSE(link->isConnected());
    EXPECT_EQ(log, QStringList({"蓝牙就绪", "开始扫描…"}));
}

TEST_F(AgentLinkFixture, ReconnectsToTheKnownKeyboardTwoSecondsAfterADisconnect)
{
    startLink();
    auto pending = request();
    keyboard.dropReplies(0x00);
    auto silent = request();
    log.clear();

    keyboard.disconnectAll();
    settle();
    // Waiters are answered at once, the last status goes, the keyboard waits 2 s.
    EXPECT_FALSE(link->isConnected());
    EXPECT_EQ(link->lastStatus(), std::nullopt);
    EXPECT_EQ(*silent, (std::vector<std::optional<AgentDeviceStatus>>{std::nullopt}));
    EXPECT_EQ(log, QStringList{"已断开，2s 后重连"});
    advance(1999ms);
    EXPECT_EQ(log.size(), 1);

    advance(1ms);
    EXPECT_TRUE(link->isConnected());
    EXPECT_EQ(log.mid(1, 2), QStringList({"直连已知设备: C0:DE:51…", "已连接: Qivlet Keyboard"}));
    EXPECT_FALSE(log.contains(QStringLiteral("开始扫描…")));
    // The time-outs of the answered requests find nobody waiting.
    advance(2s);
    EXPECT_EQ(silent->size(), 1u);
    EXPECT_EQ(pending->size(), 1u);
}

TEST_F(AgentLinkFixture, StatusWaitIsAnsweredByTheNextFrameAskedForOrNot)
{
    startLink();
    received.clear();
    keyboard.dropReplies(0x00);
    const auto first = request();
    const auto second = request();
    keyboard.moveLever(1);
    settle();
    const auto status = keyboardStatus();
    ASSERT_EQ(status.switchState, 1);
    EXPECT_EQ(received, std::vector<AgentDeviceStatus>{status});
    EXPECT_EQ(*first, (std::vector<std::optional<AgentDeviceStatus>>{status}));
    EXPECT_EQ(*second, (std::vector<std::optional<AgentDeviceStatus>>{status}));
    EXPECT_EQ(link->lastStatus(), status);
    EXPECT_EQ(frames().count(hex("AABB00CCDD")), 3);
    advance(2s);
    EXPECT_EQ(first->size(), 1u);
}

TEST_F(AgentLinkFixture, OneTimeOutAnswersEveryWaiterFromTheLastStatus)
{
    keyboard.moveLever(1);
    keyboard.setStatusCarriesBrightness(false);
    startLink();
    keyboard.dropReplies(0x00);
    const auto first = request();
    advance(1000ms);
    const auto second = request();
    advance(499ms);
    EXPECT_TRUE(first->empty());
    advance(1ms);
    AgentDeviceStatus cached;
    cached.lightMode = keyboard.lightMode();
    cached.switchState = 1;
    EXPECT_EQ(*first, (std::vector<std::optional<AgentDeviceStatus>>{cached}));
    EXPECT_EQ(*second, (std::vector<std::optional<AgentDeviceStatus>>{cached}));
    advance(2s);
    EXPECT_EQ(second->size(), 1u);
}

TEST_F(AgentLinkFixture, WithoutAnyStatusATimeOutAndAMissingLinkAnswerNone)
{
    keyboard.dropReplies(0x00);
    startLink();
    ASSERT_TRUE(link->isConnected());
    EXPECT_EQ(link->lastStatus(), std::nullopt);
    const auto waiting = request();
    advance(1500ms);
    EXPECT_EQ(*waiting, (std::vector<std::optional<AgentDeviceStatus>>{std::nullopt}));

    keyboard.setAdvertising(false);
    keyboard.disconnectAll();
    settle();
    const auto atOnce = request();
    EXPECT_EQ(*atOnce, (std::vector<std::optional<AgentDeviceStatus>>{std::nullopt}));
}

TEST_F(AgentLinkFixture, AFailedConnectionIsRetriedLikeADisconnect)
{
    transport.setConnectFailure(QStringLiteral("Page timeout"));
    startLink();
    EXPECT_FALSE(link->isConnected());
    EXPECT_EQ(log.last(), QStringLiteral("连接失败（Page timeout），2s 后重连"));
    log.clear();
    advance(2s);
    EXPECT_EQ(log, QStringList({"开始扫描…", "发现: Qivlet Keyboard", "连接失败（Page timeout），2s 后重连"}));

    transport.setConnectFailure(QString());
    advance(2s);
    EXPECT_TRUE(link->isConnected());
}

TEST_F(AgentLinkFixture, AHangingConnectionTimesOutAndIsRetried)
{
    startLink();
    keyboard.setReachable(false);
    keyboard.disconnectAll();
    settle();
    log.clear();

    // The known keyboard is out of reach: its connect request would stay pending.
    advance(2s);
    EXPECT_EQ(log, QStringList{"直连已知设备: C0:DE:51…"});
    advance(BleAgentKeyboardLink::kConnectTimeout - 1ms);
    EXPECT_EQ(log.size(), 1);
    advance(1ms);
    EXPECT_EQ(log.last(), QStringLiteral("连接 10s 未就绪，已取消，2s 后重连"));
    EXPECT_FALSE(link->isConnected());
    // The cancelled request does not come through when the keyboard returns meanwhile.
    keyboard.setReachable(true);
    settle();
    EXPECT_EQ(keyboard.connectedClients(), 0);

    advance(2s);
    EXPECT_TRUE(link->isConnected());
    EXPECT_EQ(keyboard.connectedClients(), 1);
    // A ready link has no time-out left.
    log.clear();
    advance(BleAgentKeyboardLink::kConnectTimeout * 2);
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
}

TEST_F(AgentLinkFixture, WaitsForPowerBeforeConnectingAgain)
{
    startLink();
    transport.setAdapterState(BleCentral::State::PoweredOff);
    settle();
    EXPECT_FALSE(link->isConnected());
    log.clear();
    advance(30s);
    EXPECT_EQ(log, QStringList{});

    transport.setAdapterState(BleCentral::State::PoweredOn);
    settle();
    EXPECT_TRUE(link->isConnected());
    EXPECT_EQ(log.mid(0, 2), QStringList({"蓝牙就绪", "直连已知设备: C0:DE:51…"}));

    // Power back within the 2 s: one connection, not a second attempt beside it.
    transport.setAdapterState(BleCentral::State::PoweredOff);
    settle();
    advance(1s);
    log.clear();
    transport.setAdapterState(BleCentral::State::PoweredOn);
    settle();
    advance(5s);
    EXPECT_TRUE(link->isConnected());
    EXPECT_EQ(keyboard.connectedClients(), 1);
    EXPECT_EQ(log.count(QStringLiteral("直连已知设备: C0:DE:51…")), 1);
}

// Held again before the cancelled connection's end has come in (a lease whose
// application died at once): that late end belongs to the old connection and
// leaves the new one alone; however the events fall, the link ends up connected.
TEST_F(AgentLinkFixture, HeldAgainAtOnceTheOldConnectionsEndLeavesTheNewOneAlone)
{
    startLink();
    log.clear();
    link->release();
    link->hold();
    settle();
    EXPECT_TRUE(link->isConnected()) << log.join('\n').toStdString();
    EXPECT_EQ(keyboard.connectedClients(), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("已断开，2s 后重连"))) << log.join('\n').toStdString();
    advance(30s);
    EXPECT_TRUE(link->isConnected()) << log.join('\n').toStdString();
    EXPECT_EQ(keyboard.connectedClients(), 1);
}

}  // namespace
