// The daemon's write of the tool keys at a connection, on its Bluetooth link to the
// simulated keyboard in process: what the keyboard holds after, and the record.
#include "agent/BleAgentKeyboardLink.h"
#include "agent/DaemonRequest.h"
#include "agent/QivletAgent.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "platform/KeyboardToolKeys.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"
#include "support/HexBytes.h"
#include "support/TempHome.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kKeyboard = QStringLiteral("C0:DE:51:4B:00:01");

class DaemonToolKeysWriteTest : public ::testing::Test {
protected:
    TempHome home;
    ManualScheduler scheduler;
    SimulatedBleTransport transport{scheduler};
    SimulatedKeyboard& keyboard = transport.keyboard();
    std::unique_ptr<UserDefaults> application{UserDefaults::atPath(home.file(QStringLiteral("application.json")))};
    QStringList log;
    std::unique_ptr<QivletAgent> agent;

    void startDaemon()
    {
        makeDaemon();
        settle();
    }
    // The daemon, its write left to run.
    void makeDaemon()
    {
        QivletAgent::Services services;
        services.link = std::make_unique<BleAgentKeyboardLink>(transport, scheduler);
        services.scheduler = &scheduler;
        services.applicationDefaults = application.get();
        agent = std::make_unique<QivletAgent>(home.file(QStringLiteral("agent.sock")), std::move(services));
        agent->onLog = [this](const QString& message) { log << message; };
    }
    // Until the write (each frame 50 ms after the one before) has ended.
    void settle()
    {
        for (int i = 0; i < 200; ++i) {
            scheduler.advance(50ms);
            if (agent && !agent->toolKeys().isWriting() && agent->link().isConnected())
                break;
        }
        scheduler.runDue();
    }
    QList<QByteArray> keyFrames() const
    {
        QList<QByteArray> frames;
        for (const QByteArray& frame : keyboard.receivedFrames())
            if (quint8(frame[2]) == 0x73 || quint8(frame[2]) == 0x04)
                frames << frame;
        return frames;
    }
    std::optional<KeyboardToolKeyRecord> record() const { return KeyboardToolKeyRecord::load(*application); }
    // The next case of a table: no daemon, nothing stored, a keyboard without faults that has received nothing.
    void startOver()
    {
        agent.reset();
        for (const QString& key : application->keys())
            application->remove(key);
        keyboard.clearFaults();
        keyboard.clearReceived();
        log.clear();
    }
};

TEST_F(DaemonToolKeysWriteTest, AKeyboardTheRecordDoesNotNameAsWrittenGetsTheConfiguredKeysOnce)
{
    KeyboardToolKeys::Entries own = KeyboardToolKeys::defaults();
    own[1].key = {hex("E0 14"), {}, "Quit"};  // Ctrl+Q on the Claude Code mode's reject key
    struct Case {
        const char* name;
        std::function<void()> before;
        KeyboardToolKeys::Entries expected;  // empty: nothing is written
    };
    const QList<Case> cases{
        {"no record, nothing configured: the defaults", [] {}, KeyboardToolKeys::defaults()},
        {"another keyboard's record",
         [this] { KeyboardToolKeyRecord::recordWritten(*application, QStringLiteral("AA:00:00:00:00:01"), KeyboardToolKeys::defaults()); },
         KeyboardToolKeys::defaults()},
        {"the user's own key", [&] { KeyboardToolKeys::publish(*application, own); }, own},
        {"this keyboard, written", [this] { KeyboardToolKeyRecord::recordWritten(*application, kKeyboard.toLower(), KeyboardToolKeys::defaults()); },
         {}},
        {"this keyboard, its last try failed",
         [this] { KeyboardToolKeyRecord::recordFailure(*application, kKeyboard, QStringLiteral("refused")); },
         KeyboardToolKeys::defaults()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        c.before();
        startDaemon();
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(keyFrames().isEmpty());
            continue;
        }
        QList<QByteArray> frames;
        for (const KeyboardToolKeys::Entry& entry : c.expected)
            frames += KeyboardToolKeys::framesFor(entry);
        frames << hex("AABB 04 CCDD");
        EXPECT_EQ(keyFrames(), frames);
        for (const KeyboardToolKeys::Entry& entry : c.expected)
            EXPECT_EQ(keyboard.keyBinding(entry.slot.mode, entry.slot.key), entry.key) << entry.slot.mode << entry.slot.key;
        EXPECT_EQ(record(), (KeyboardToolKeyRecord{kKeyboard, c.expected, {}}));

        // Once: another look on this connection, and the next connection, write nothing.
        keyboard.clearReceived();
        EXPECT_FALSE(agent->toolKeys().retry());
        keyboard.disconnectAll();
        settle();
        EXPECT_TRUE(keyFrames().isEmpty());
    }
}

TEST_F(DaemonToolKeysWriteTest, ARefusedWriteIsLoggedKeptAndTriedAgainAtTheNextConnection)
{
    keyboard.rejectCommand(0x73, 0x01);
    startDaemon();
    const QString failure = QStringLiteral("键盘拒绝了 Mode 1 的 Key2（状态 01）");
    EXPECT_EQ(record(), (KeyboardToolKeyRecord{kKeyboard, std::nullopt, failure}));
    EXPECT_TRUE(log.contains(QStringLiteral("⚠️ 写入键盘的批准、拒绝键失败：") + failure + QStringLiteral("。下次连上键盘时再试。"))) << log.join('\n').toStdString();
    EXPECT_EQ(keyboard.keyBinding(0, 2), KeyboardFactoryConfiguration::key(0, 2)) << "the factory macro stays";
    EXPECT_EQ(keyboard.saveCount(), 0);

    keyboard.clearFaults();
    keyboard.disconnectAll();
    settle();
    EXPECT_EQ(keyboard.keyBinding(0, 2).hidCodes, hex("29"));
    EXPECT_EQ(record(), (KeyboardToolKeyRecord{kKeyboard, KeyboardToolKeys::defaults(), {}}));
}

// 一键启用联动 hands the keyboard to the daemon again, which tries a failed write then.
TEST_F(DaemonToolKeysWriteTest, TheLinkagesHandOverToTheDaemonTriesAFailedWriteAgain)
{
    keyboard.rejectCommand(0x73, 0x01);
    startDaemon();
    ASSERT_TRUE(record() && !record()->failure.isEmpty());
    keyboard.clearFaults();
    agent->handleRequest(DaemonRequest::parse(R"({"cmd":"set_bluetooth_owner","value":"agentDaemon"})"), [](const QJsonObject&) {});
    settle();
    EXPECT_EQ(keyboard.keyBinding(0, 2).hidCodes, hex("29"));
    EXPECT_EQ(record(), (KeyboardToolKeyRecord{kKeyboard, KeyboardToolKeys::defaults(), {}}));
}

// The application asks for the keyboard while the daemon writes its keys: the daemon
// lets go on purpose, which fails nothing; the keys stay to be written, and go at the
// daemon's next connection. A keyboard that drops the link mid-write fails the write.
TEST_F(DaemonToolKeysWriteTest, AWriteCutOffByAHandOverStaysToBeWrittenAndOneCutOffByADropFails)
{
    const auto askFor = [this](const char* owner) {
        agent->handleRequest(DaemonRequest::parse(QStringLiteral(R"({"cmd":"set_bluetooth_owner","value":"%1"})").arg(QLatin1String(owner)).toUtf8()),
                             [](const QJsonObject&) {});
    };
    struct Case {
        const char* name;
        std::function<void()> fault;  // makes the write stop half-way
        quint8 reached;  // the command byte of the frame the write waits on
        std::function<void()> cut;
        QString failure;  // empty: none recorded
    };
    const QList<Case> cases{
        {"handed over while a key's reply waits", [this] { keyboard.dropReplies(0x73); }, 0x73, [&] { askFor("qivletStudio"); }, {}},
        {"handed over while the save's reply waits", [this] { keyboard.dropReplies(0x04); }, 0x04, [&] { askFor("qivletStudio"); }, {}},
        {"the keyboard drops the link", [this] { keyboard.disconnectOnCommand(0x04); }, 0x04, [] {}, QStringLiteral("写到一半连接断开了")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        c.fault();
        makeDaemon();
        // Until the frame is sent (well within its reply's time-out).
        const auto reached = [&] {
            const QList<QByteArray> frames = keyFrames();
            return std::any_of(frames.begin(), frames.end(), [&](const QByteArray& frame) { return quint8(frame[2]) == c.reached; });
        };
        for (int i = 0; i < 40 && !reached(); ++i)
            scheduler.advance(50ms);
        ASSERT_TRUE(reached());
        c.cut();
        scheduler.runDue();
        EXPECT_FALSE(agent->toolKeys().isWriting());
        const QString said = log.join('\n');
        if (c.failure.isEmpty()) {
            EXPECT_FALSE(record().has_value());
            EXPECT_FALSE(said.contains(QStringLiteral("断开")) || said.contains(QStringLiteral("失败"))) << said.toStdString();
            EXPECT_TRUE(KeyboardToolKeyRecord::needsWrite(record(), kKeyboard));
        } else {
            ASSERT_TRUE(record().has_value());
            EXPECT_EQ(record()->failure, c.failure);
            EXPECT_TRUE(said.contains(QStringLiteral("⚠️ 写入键盘的批准、拒绝键失败：") + c.failure)) << said.toStdString();
        }

        // The daemon holds the keyboard again (asked to, or after the drop by itself): the keys go.
        keyboard.clearFaults();
        keyboard.clearReceived();
        if (c.failure.isEmpty())
            askFor("agentDaemon");
        settle();
        EXPECT_EQ(record(), (KeyboardToolKeyRecord{kKeyboard, KeyboardToolKeys::defaults(), {}}));
        QList<QByteArray> frames;
        for (const KeyboardToolKeys::Entry& entry : KeyboardToolKeys::defaults())
            frames += KeyboardToolKeys::framesFor(entry);
        EXPECT_EQ(keyFrames(), frames << hex("AABB 04 CCDD"));
    }
}

TEST_F(DaemonToolKeysWriteTest, AKeyboardThatStopsAnsweringOrAConfigurationOfAnEarlierStudioFails)
{
    // No reply: the write ends after its time-out, the light states go on meanwhile.
    keyboard.dropReplies(0x73);
    startDaemon();
    scheduler.advance(6s);
    settle();
    ASSERT_TRUE(record().has_value());
    EXPECT_EQ(record()->failure, QStringLiteral("键盘 5s 内没有回应（Mode 1 的 Key2）"));

    // A configuration stored by an earlier studio, its keys never published: nothing is
    // written over the user's keys; opening the studio publishes them, and they go.
    agent.reset();
    keyboard.clearFaults();
    keyboard.clearReceived();
    application->remove(QLatin1String(KeyboardToolKeyRecord::kKey));
    application->setData(QLatin1String(KeyboardToolKeys::kStudioConfigurationKey), QByteArray("{}"));
    startDaemon();
    EXPECT_TRUE(keyFrames().isEmpty());
    ASSERT_TRUE(record().has_value());
    EXPECT_TRUE(record()->failure.contains(QStringLiteral("打开一次 Qivlet Studio"))) << record()->failure.toStdString();
    KeyboardToolKeys::publish(*application, KeyboardToolKeys::defaults());
    settle();
    EXPECT_EQ(record(), (KeyboardToolKeyRecord{kKeyboard, KeyboardToolKeys::defaults(), {}}));
}

}  // namespace
