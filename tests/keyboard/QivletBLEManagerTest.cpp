/*
 * Runs QivletBLEManager against a simulated keyboard, transport and set of defaults, and checks
 * what it reports, logs and sends. Each test sets up the simulated side, obtains the link through
 * create() or connected(), then moves time on with settle() or run() before it reads the state.
 * Text that appears in the log is compared through sim.messages(), or through messagesSince() with
 * an earlier mark() when just the lines of one phase matter. Several tests stop one millisecond
 * before a timer is due and then take that last step, so their durations depend on one another.
 * connected() does not promise a connection, so tests check isConnected() themselves.
 */
#include "SimulatedLink.h"

#include "keyboard/BLEConnectionStatus.h"
#include "keyboard/QivletCommand.h"
#include "platform/KeyboardGatt.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The complete frame of a status query: command 00 without payload. Tests compare whole frames
// with it, so a different command is not counted as a query.
const QByteArray kStatusQuery = QByteArray::fromHex("AABB00CCDD");

// Every expected line appears in `lines`, in this order (others may come between).
::testing::AssertionResult inOrder(const QStringList& lines, const QStringList& expected)
{
    // Where the next search starts. It moves forward only, which is what turns a membership check
    // into an order check.
    qsizetype at = 0;
    for (const QString& line : expected) {
        at = lines.indexOf(line, at);
        // indexOf gives -1 both when the line is absent and when it occurs only before `at`, hence
        // the two causes in the message.
        if (at < 0)
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << line.toStdString()
                                                 << "\" in\n" << lines.join('\n').toStdString();
        // Steps past the match, so an expected line given twice has to occur twice. For lines A, B
        // and expected A, A the second search starts at 1 and fails.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

int countOf(const QList<QByteArray>& frames, const QByteArray& frame) { return int(frames.count(frame)); }

// The status line is decoded from the notification logged before it: 57 is 87 % battery, 02 03 is
// firmware 2.3, the next 02 the mode, 00 the light, 01 the switch and 23 the brightness 35.
// Changing the simulated keyboard's defaults means changing both texts.
TEST(KeyboardLink, ConnectsByScanDiscoversEverythingAndAppliesTheFirstStatus)
{
    SimulatedLink sim;
    // The keyboard's values are set before the link exists, so the first status frame after
    // connecting already carries them.
    sim.keyboard.setFirmware(2, 3);
    sim.keyboard.moveLever(1);
    sim.keyboard.pressModeKey(2);
    auto& link = sim.connected();

    EXPECT_TRUE(inOrder(sim.messages(), {
        "蓝牙已开启",
        "开始扫描 Qivlet 设备…",
        "发现设备: Qivlet Keyboard RSSI=-52",
        "已连接: Qivlet Keyboard UUID=C0:DE:51:4B:00:01",
        "发现服务: 7340",
        "数据特征(0x7341) 已订阅通知",
        "设备信息(0x7342) 就绪",
        "命令特征(0x7343) 就绪",
        "通知特征(0x7344) 已订阅",
        "所有特征就绪，查询设备状态",
        "查询设备状态…",
        "→ CMD 5B: AA BB 00 CC DD",
        "← NOTIFY(0x7344): AA BB 00 57 CC 02 03 02 00 01 23 CC DD",
        "  状态: 电量=87 固件=2.3 模式=2 灯=0 开关=1 亮度=35",
    }));
    // Checked apart from the long sequence, because the battery lines may fall anywhere among
    // those of the configuration service; only their own order counts.
    EXPECT_TRUE(inOrder(sim.messages(), {"发现服务: 180F", "电池特征(0x2A19) 读取中", "← 电池: 87%"}));
    EXPECT_TRUE(sim.messages().contains("发现服务: 180A"));

    EXPECT_TRUE(link.isConnected());
    EXPECT_FALSE(link.isScanning());
    EXPECT_EQ(link.deviceName(), QStringLiteral("Qivlet Keyboard"));
    EXPECT_EQ(link.bleDeviceUUID(), "C0:DE:51:4B:00:01");
    EXPECT_EQ(link.bleConnectionStatus(), "已连接");
    EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::connected);
    EXPECT_TRUE(link.dataCharReady() && link.commandCharReady() && link.notifyCharReady());
    EXPECT_TRUE(link.hasPeripheral() && link.hasCommandChannel() && link.hasDataChannel());
    EXPECT_TRUE(link.bluetoothPoweredOn() && link.bluetoothPermissionGranted());
    EXPECT_EQ(link.batteryLevel(), 87);
    EXPECT_EQ(link.signalStrength(), -52);
    EXPECT_EQ(link.firmwareMainVersion(), 2);
    EXPECT_EQ(link.firmwareSubVersion(), 3);
    EXPECT_EQ(link.firmwareRevision(), "2.3.0");
    EXPECT_EQ(link.modelNumber(), "QK-2");
    EXPECT_EQ(link.workMode(), 2);
    EXPECT_EQ(link.switchState(), 1);
    EXPECT_EQ(link.brightness(), 35);

    // Three services report their characteristics; the after-connect query runs once.
    EXPECT_EQ(countOf(sim.keyboard.receivedFrames(), kStatusQuery), 1);
    EXPECT_EQ(sim.messages().count("所有特征就绪，查询设备状态"), 1);
}

TEST(KeyboardLink, AllCharacteristicsReadyIsAnnouncedOncePerConnection)
{
    SimulatedLink sim;
    sim.create();
    // The spies need a link that has not connected yet. With connected() the first announcement
    // would have gone out before anything listened.
    QSignalSpy ready(sim.link.get(), &QivletBLEManager::allCharacteristicsReady);
    QSignalSpy lost(sim.link.get(), &QivletBLEManager::connectionLost);
    sim.settle();
    EXPECT_EQ(ready.count(), 1);

    sim.keyboard.disconnectAll();
    sim.settle();
    EXPECT_EQ(lost.count(), 1);
    // The automatic reconnect comes two seconds after the drop. The count is cumulative, so 2
    // means one announcement for each connection.
    sim.run(2s);
    EXPECT_TRUE(sim.link->isConnected());
    EXPECT_EQ(ready.count(), 2);
}

// Who owns the keyboard decides whether the link connects by itself.
TEST(KeyboardLink, TheStoredOwnerSuppressesAutomaticConnectionUnlessItIsTheApplication)
{
    struct Case {
        const char* name;
        // std::nullopt stands for no stored owner. That suppresses the connection just as a stored
        // agentDaemon does; qivletStudio is the value here that lets the link connect by itself.
        std::optional<QString> owner;
        bool suppressed;
    };
    const Case cases[] = {
        {"absent", std::nullopt, true},
        {"agentDaemon", QStringLiteral("agentDaemon"), true},
        {"qivletStudio", QStringLiteral("qivletStudio"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedLink sim(c.owner);
        auto& link = sim.create();
        EXPECT_EQ(link.suppressAutomaticConnection(), c.suppressed);
        // Suppression holds back the connection, not the central: the link still learns the
        // adapter's state while it leaves the keyboard alone.
        EXPECT_TRUE(link.hasCentral());
        sim.settle();
        EXPECT_EQ(link.isConnected(), !c.suppressed);
        // The rest of the loop is about a suppressed link, and the owner's row has already
        // connected.
        if (!c.suppressed)
            continue;

        EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::ownedByAgent);
        EXPECT_EQ(sim.keyboard.connectedClients(), 0);
        const auto before = sim.mark();
        // Eight seconds take in two polls. Comparing the complete list also proves that a
        // suppressed poll logs its line and starts neither a scan nor a connection.
        sim.run(8s);
        EXPECT_EQ(sim.messagesSince(before), QStringList({"后台轮询中，尝试寻找设备…", "后台轮询中，尝试寻找设备…"}));
        EXPECT_FALSE(link.isConnected());

        // A connection the user asks for clears the suppression itself, as the flag shows
        // afterwards; it is not a single exception to it.
        link.userInitiatedConnect();
        sim.settle();
        EXPECT_FALSE(link.suppressAutomaticConnection());
        EXPECT_TRUE(link.isConnected());
    }
}

TEST(KeyboardLink, WithoutAuthorisationAtLaunchNoCentralExistsUntilTheUserConnects)
{
    SimulatedLink sim;
    // With the question of permission still open, the link must stay silent: no central, no log
    // line and the idle diagnosis, even after the eight seconds in which a suppressed link polls
    // twice.
    sim.transport.setAuthorization(BleTransport::Authorization::NotDetermined);
    auto& link = sim.create();
    sim.run(8s);
    EXPECT_FALSE(link.hasCentral());
    EXPECT_FALSE(link.bluetoothPoweredOn());
    // Undecided reads as granted. The Denied case of the next test is the one that reads as false.
    EXPECT_TRUE(link.bluetoothPermissionGranted());
    EXPECT_TRUE(sim.messages().isEmpty());
    EXPECT_EQ(link.bleConnectionStatus(), "未连接");
    EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::idle);

    // The permission is in place before the user's connect, which then creates the central and
    // goes on to connect in the same settle().
    sim.transport.setAuthorization(BleTransport::Authorization::AllowedAlways);
    link.userInitiatedConnect();
    sim.settle();
    EXPECT_TRUE(link.hasCentral());
    EXPECT_TRUE(link.isConnected());
}

TEST(KeyboardLink, RefusedOrPoweredOffBluetoothIsReportedAndPowerOnConnects)
{
    {
        SimulatedLink sim;
        sim.transport.setAuthorization(BleTransport::Authorization::Denied);
        auto& link = sim.create();
        EXPECT_FALSE(link.bluetoothPermissionGranted());
        // The refusal shows in the status text right after creation, before any attempt to
        // connect.
        EXPECT_EQ(link.bleConnectionStatus(), "蓝牙权限未开启");
        // An attempt without permission has to end in an error line and its own diagnosis, so the
        // user learns why nothing happens.
        link.userInitiatedConnect();
        sim.settle();
        EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::bluetoothUnauthorized);
        EXPECT_TRUE(link.commLog().constLast().isError);
        EXPECT_EQ(link.commLog().constLast().message, "蓝牙权限未开启");
        EXPECT_FALSE(link.isConnected());
    }
    {
        SimulatedLink sim;
        sim.transport.setAdapterState(BleCentral::State::PoweredOff);
        auto& link = sim.create();
        sim.settle();
        EXPECT_EQ(link.bleConnectionStatus(), "蓝牙关闭");
        EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::bluetoothOff);
        EXPECT_FALSE(link.bluetoothPoweredOn());
        // Long enough for reconnect ticks to pass; with the adapter off none of them may lead to a
        // connection.
        sim.run(8s);
        EXPECT_FALSE(link.isConnected());

        // Power-on alone has to bring the connection. No user call follows, and this link is not
        // suppressed.
        sim.transport.setAdapterState(BleCentral::State::PoweredOn);
        sim.settle();
        EXPECT_TRUE(link.bluetoothPoweredOn());
        EXPECT_TRUE(link.isConnected());
    }
}

TEST(KeyboardLink, OnlyKeyboardNamesAreConnected)
{
    struct Case {
        const char* name;
        QString deviceName;
        // The rows use std::nullopt where the device name is the one that decides, and an empty
        // string where the advertisement is to carry no name either.
        std::optional<QString> advertisedName;
        bool accepted;
    };
    const Case cases[] = {
        {"first prefix", QStringLiteral("Qivlet K2"), std::nullopt, true},
        {"second prefix in capitals", QStringLiteral("NIMBO CODE Pro"), std::nullopt, true},
        {"local name only", QString(), QStringLiteral("qivlet-adv"), true},
        {"another device with the service", QStringLiteral("Other Board"), std::nullopt, false},
        {"no name at all", QString(), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedLink sim;
        sim.keyboard.setName(c.deviceName);
        sim.keyboard.setAdvertisedName(c.advertisedName);
        auto& link = sim.connected();
        EXPECT_EQ(link.isConnected(), c.accepted);
        // A device that is turned down does not end the scan, so the right keyboard can still turn
        // up during the same scan.
        EXPECT_EQ(link.isScanning(), !c.accepted);
        // The keyboard was accepted by its advertised name, but that is not taken over as the
        // device name: deviceName() stays without a value.
        if (c.accepted && c.deviceName.isEmpty()) {
            EXPECT_EQ(link.deviceName(), std::nullopt);
        }
    }
}

// The keyboard connected last is known by its identifier in the next start too, under
// any name; another device is still known by its name alone.
TEST(KeyboardLink, TheKeyboardConnectedLastIsFoundAgainAfterARestartWhateverItsName)
{
    // The defaults entry under which the identifier of the last connected keyboard is kept. The
    // test reads it directly to see that connecting has written it.
    const QString pairedKey = QString::fromLatin1(QivletBLEManager::pairedKeyboardKey);
    struct Case {
        const char* name;
        bool connectedBefore;     // this computer connected the keyboard in an earlier start
        bool heldBySystem;        // the system holds it (its HID link) and it does not advertise
        QString address;          // the keyboard's own
        bool found;
    };
    const QString paired = QStringLiteral("C0:DE:51:4B:00:01");
    // None of these rows can match by name, since "Walk Board" has neither accepted prefix.
    // Whatever is found is found by the stored identifier, which is why the third row, without
    // one, and the fourth, with another address, find nothing.
    const Case cases[] = {
        {"renamed, advertising", true, false, paired, true},
        {"renamed, held by the system", true, true, paired, true},
        {"renamed, never connected here", false, false, paired, false},
        {"another device of that name", true, false, QStringLiteral("C0:DE:51:4B:00:99"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedLink sim;
        if (c.connectedBefore) {
            sim.connected();
            // The rest of the row depends on this connection having stored the identifier. ASSERT
            // leaves the whole test, not just this row.
            ASSERT_TRUE(sim.link->isConnected());
            EXPECT_EQ(sim.defaults->string(pairedKey), paired);
        }
        // The application quits; the keyboard is renamed elsewhere; the application starts again.
        sim.link.reset();
        sim.keyboard.setAddress(c.address);
        sim.keyboard.setName(QStringLiteral("Walk Board"));
        sim.keyboard.setAdvertising(!c.heldBySystem);
        // A keyboard held by the system does not advertise, so a scan cannot see it; it must come
        // from the devices the system reports as connected.
        sim.keyboard.setSystemConnected(c.heldBySystem);
        auto& link = sim.connected();
        EXPECT_EQ(link.isConnected(), c.found);
        if (c.found) {
            EXPECT_EQ(link.deviceName(), QStringLiteral("Walk Board"));
            // The log line tells the two ways apart. Only a device found by scanning has a signal
            // strength to print.
            EXPECT_TRUE(sim.messages().contains(c.heldBySystem ? QStringLiteral("发现系统已连接设备: Walk Board")
                                                               : QStringLiteral("发现设备: Walk Board RSSI=-52")));
        }
    }
}

// After a rename every view shows the new name at once, as the keyboard keeps it;
// the earlier name comes back when the keyboard refuses it.
TEST(KeyboardLink, ARenameShowsAtOnceAndARefusedOneGivesTheEarlierNameBack)
{
    {
        SimulatedLink sim;
        auto& link = sim.connected();
        QSignalSpy names(&link, &QivletBLEManager::deviceNameChanged);
        // "Qivlet Walk Board " takes 18 bytes, which leaves room for "200" within 21; the last 0
        // and " XL" are cut off.
        link.changeDeviceName(QStringLiteral("Qivlet Walk Board 2000 XL"));
        // Read before any time passes, so the name shown comes from the link itself and not from
        // the keyboard's reply. It has to be the cut name, or the views would differ from what the
        // keyboard stores.
        EXPECT_EQ(link.deviceName(), QStringLiteral("Qivlet Walk Board 200"));  // its first 21 bytes
        EXPECT_EQ(names.count(), 1);
        sim.run(200ms);
        EXPECT_EQ(sim.keyboard.name(), QStringLiteral("Qivlet Walk Board 200"));
        EXPECT_EQ(link.deviceName(), QStringLiteral("Qivlet Walk Board 200"));
    }
    {
        SimulatedLink sim;
        auto& link = sim.connected();
        // The refusal is arranged before the rename, so the reply to that very command carries
        // status 02.
        sim.keyboard.rejectCommand(QivletCommand::Byte::changeName, 0x02);
        link.changeDeviceName(QStringLiteral("Qivlet Desk"));
        // The new name is shown even here, because the refusal has not arrived yet. settle()
        // delivers it, and the earlier name returns.
        EXPECT_EQ(link.deviceName(), QStringLiteral("Qivlet Desk"));
        sim.settle();
        EXPECT_EQ(link.deviceName(), QStringLiteral("Qivlet Keyboard"));
        const QList<BLELogEntry> log = link.commLog();
        // Searches the whole log instead of its last entry, as other lines may follow the refusal.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const BLELogEntry& entry) {
            return entry.isError && entry.message == QStringLiteral("键盘未接受新名称，仍为: Qivlet Keyboard");
        }));
    }
    {
        // Nothing sent, nothing shown.
        SimulatedLink sim;
        // Without an advertisement there is no connection and so no channel for the command. The
        // name must not appear as if the rename had been sent.
        sim.keyboard.setAdvertising(false);
        auto& link = sim.connected();
        link.changeDeviceName(QStringLiteral("Qivlet Desk"));
        EXPECT_EQ(link.deviceName(), std::nullopt);
    }
}

// The name a link reads, or renames the keyboard to, is kept: a link that has read none
// (the next start, another copy of the user's without the keyboard) names the keyboard
// by it, and hears of a new one; with none ever read it names none.
TEST(KeyboardLink, TheNameReadIsKeptForTheNextStartAndTheUsersOtherCopies)
{
    SimulatedLink sim;
    SimulatedLink other;  // another copy: its own keyboard link, the user's defaults
    // Both links now use the same defaults file through separate objects. This has to happen
    // before connected() creates the other link, which would otherwise start on its own defaults.
    other.defaults.reset(UserDefaults::atPath(sim.defaults->filePath()));
    other.keyboard.setAdvertising(false);
    auto& otherLink = other.connected();
    EXPECT_EQ(otherLink.knownDeviceName(), std::nullopt);

    auto& link = sim.connected();
    ASSERT_EQ(link.deviceName(), QStringLiteral("Qivlet Keyboard"));
    QSignalSpy told(&otherLink, &QivletBLEManager::deviceNameChanged);
    // Waits on real events, because the name reaches the other link through the shared defaults
    // and not through either simulated keyboard. The signal is required as well as the value, so
    // that views know to read it again.
    ASSERT_TRUE(waitForEvents([&] { return otherLink.knownDeviceName() == QStringLiteral("Qivlet Keyboard") && told.count() > 0; }));
    // knownDeviceName() may come from the defaults, while deviceName() is reserved for what this
    // link has read itself. The other link never connected, so it has none.
    EXPECT_EQ(otherLink.deviceName(), std::nullopt) << "a name read here is no name the other link read";

    link.changeDeviceName(QStringLiteral("Qivlet Desk"));
    sim.run(200ms);
    EXPECT_TRUE(waitForEvents([&] { return otherLink.knownDeviceName() == QStringLiteral("Qivlet Desk"); }));
    // A refused rename gives the earlier name back, and that is kept.
    sim.keyboard.rejectCommand(QivletCommand::Byte::changeName, 0x02);
    // The other copy may see the refused name for a moment, since a rename is shown at once. What
    // counts is the name both sides end up with.
    link.changeDeviceName(QStringLiteral("Qivlet Nope"));
    sim.settle();
    EXPECT_EQ(link.deviceName(), QStringLiteral("Qivlet Desk"));
    EXPECT_TRUE(waitForEvents([&] { return otherLink.knownDeviceName() == QStringLiteral("Qivlet Desk"); }));

    // The next start, before it connects.
    sim.link.reset();
    // Keeps the keyboard out of reach, so the name can only come from the defaults.
    sim.keyboard.setAdvertising(false);
    EXPECT_EQ(sim.create().knownDeviceName(), QStringLiteral("Qivlet Desk"));
}

TEST(KeyboardLink, ScanTimesOutIntoWaitingAndAnEarlierScansTimeOutLeavesALaterScanAlone)
{
    SimulatedLink sim;
    sim.keyboard.setAdvertising(false);
    auto& link = sim.connected();
    EXPECT_TRUE(link.isScanning());
    EXPECT_EQ(link.bleConnectionStatus(), "扫描中…");
    EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::scanning);

    // The reconnect timer leaves a running scan alone; a second scan starts at 6 s.
    sim.run(6s);
    // The first scan is due to end at 10 s, which is only 4 s into this one. Its time-out must no
    // longer apply, or the second scan would be cut short; that one ends at 16 s.
    link.startScan();
    sim.run(4s);  // the first scan's 10 s
    EXPECT_TRUE(link.isScanning());
    sim.run(6s);  // the second scan's 10 s
    EXPECT_FALSE(link.isScanning());
    EXPECT_EQ(link.bleConnectionStatus(), "等待设备");
    EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::noDeviceFound);
    EXPECT_EQ(link.commLog().constLast().message, "扫描超时，继续后台轮询设备");

    // The next reconnect tick scans again and finds the keyboard once it advertises.
    sim.keyboard.setAdvertising(true);
    // Covers the next reconnect tick, which starts a new scan without help from the user.
    sim.run(4s);
    EXPECT_TRUE(link.isConnected());
}

TEST(KeyboardLink, AKeyboardTheSystemHoldsIsTakenOver)
{
    struct Case {
        const char* name;
        // Whether the system's connection shows the configuration service. The link takes the
        // keyboard over in both cases, but logs and diagnoses them differently.
        bool configVisible;
        const char* line;
        LinkDiagnostic diagnostic;
    };
    const Case cases[] = {
        {"configuration service visible", true, "发现系统已连接设备: Qivlet Keyboard", LinkDiagnostic::connecting},
        {"configuration service hidden", false, "设备已被系统/语音链路连接但未广播配置服务，主动接管 0x7340: Qivlet Keyboard",
         LinkDiagnostic::systemConnectedNoConfigLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a stored owner the link does not connect by itself, so the takeover begins
        // exactly at userInitiatedConnect() below.
        SimulatedLink sim(std::nullopt);
        sim.keyboard.setAdvertising(false);
        sim.keyboard.setSystemConnected(true, c.configVisible);
        auto& link = sim.create();
        sim.settle();
        link.userInitiatedConnect();
        // These checks come before settle() on purpose: they look at the state between the start
        // of the takeover and the finished connection, where the diagnosis is not yet connected.
        EXPECT_EQ(link.commLog().constLast().message, c.line);
        EXPECT_EQ(link.linkDiagnostic(), c.diagnostic);
        EXPECT_EQ(link.bleConnectionStatus(), "连接中…");
        EXPECT_FALSE(link.isScanning());
        sim.settle();
        EXPECT_TRUE(link.isConnected());
    }
}

TEST(KeyboardLink, ScanTimeOutWithAKeyboardHeldByTheSystemSaysTheConfigurationLinkIsMissing)
{
    SimulatedLink sim;
    // The keyboard starts out neither advertising nor held by the system. If it were held already,
    // the link would take it over and no scan would run.
    sim.keyboard.setAdvertising(false);
    auto& link = sim.connected();
    ASSERT_TRUE(link.isScanning());
    // The system picks the keyboard up (over its HID link) while the scan runs.
    sim.keyboard.setSystemConnected(true, false);
    sim.run(10s);
    // The same ten-second time-out gives noDeviceFound when the system holds no keyboard. Here the
    // keyboard is known to be nearby, and the diagnosis says that only the configuration link is
    // lacking.
    EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::systemConnectedNoConfigLink);
    EXPECT_EQ(link.commLog().constLast().message, "扫描超时：检测到设备已被系统/语音链路连接，但配置链路 0x7340 未建立");
}

TEST(KeyboardLink, ADroppedLinkIsRebuiltThroughTheKnownIdentifierTwoSecondsLater)
{
    SimulatedLink sim;
    auto& link = sim.connected();
    sim.keyboard.setBattery(64);
    sim.settle();
    ASSERT_EQ(link.batteryLevel(), 64);
    // Created after the first connection, so it counts just the drop and the rebuild.
    QSignalSpy connectedChanges(&link, &QivletBLEManager::isConnectedChanged);

    sim.keyboard.disconnectAll();
    sim.settle();
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(link.bleConnectionStatus(), "已断开");
    EXPECT_FALSE(link.dataCharReady() || link.commandCharReady() || link.notifyCharReady());
    EXPECT_FALSE(link.hasPeripheral());
    EXPECT_EQ(link.commLog().constLast().message, "已断开: The connection timed out unexpectedly.");
    // The diagnosis keeps its value until the next attempt.
    EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::connected);

    const auto mark = sim.mark();
    // One millisecond short of the two-second delay. Together with the next step this pins the
    // delay exactly; settle() above must not have used up any of it.
    sim.run(1999ms);
    EXPECT_FALSE(link.isConnected());
    sim.run(1ms);
    EXPECT_TRUE(inOrder(sim.messagesSince(mark), {"尝试自动重连…", "用已知 UUID 直连: Qivlet Keyboard",
                                                 "已连接: Qivlet Keyboard UUID=C0:DE:51:4B:00:01",
                                                 "所有特征就绪，查询设备状态"}));
    // The rebuild goes straight to the known identifier. Falling back to a scan would still
    // connect in the end, so the log is what shows the difference.
    EXPECT_FALSE(sim.messagesSince(mark).contains("开始扫描 Qivlet 设备…"));
    EXPECT_TRUE(link.isConnected());
    EXPECT_EQ(connectedChanges.count(), 2);
}

TEST(KeyboardLink, DisconnectReconnectsUnlessTheAgentManagerSuppressedItFirst)
{
    {
        SimulatedLink sim;
        auto& link = sim.connected();
        link.disconnect();
        EXPECT_EQ(link.commLog().constLast().message, "用户主动断开");
        sim.settle();
        EXPECT_FALSE(link.isConnected());
        EXPECT_EQ(link.commLog().constLast().message, "已断开: 正常");
        // A disconnect by the user is treated like any other drop: the link is back after two
        // seconds unless suppression was set.
        sim.run(2s);
        EXPECT_TRUE(link.isConnected());
    }
    {
        // Handing the keyboard to the daemon.
        SimulatedLink sim;
        auto& link = sim.connected();
        // Suppression comes first. The other way round, the disconnect could start the automatic
        // reconnect seen in the block above and take the keyboard back from the daemon.
        link.setSuppressAutomaticConnection(true);
        link.disconnect();
        sim.run(10s);
        EXPECT_FALSE(link.isConnected());
        EXPECT_EQ(link.linkDiagnostic(), LinkDiagnostic::ownedByAgent);
        EXPECT_EQ(sim.keyboard.connectedClients(), 0);

        // Taking it back.
        link.setSuppressAutomaticConnection(false);
        // Taking the keyboard back needs both calls here: one lifts the suppression, the other
        // starts connecting without waiting for a poll.
        link.connectAutomatically();
        sim.settle();
        EXPECT_TRUE(link.isConnected());
    }
    {
        // Nothing to cancel: no line.
        SimulatedLink sim(std::nullopt);
        auto& link = sim.create();
        sim.settle();
        const auto mark = sim.mark();
        link.disconnect();
        EXPECT_TRUE(sim.messagesSince(mark).isEmpty());
    }
}

TEST(KeyboardLink, AFailedConnectIsRetriedAfterThreeSeconds)
{
    SimulatedLink sim;
    sim.transport.setConnectFailure(QStringLiteral("Connection refused"));
    auto& link = sim.connected();
    EXPECT_EQ(link.bleConnectionStatus(), "连接失败");
    EXPECT_EQ(link.commLog().constLast().message, "连接失败: Connection refused");
    EXPECT_TRUE(link.commLog().constLast().isError);

    // An empty text ends the simulated failure, so the next attempt can succeed.
    sim.transport.setConnectFailure({});
    // The wait after a failed attempt is three seconds, longer than the two after a dropped link.
    sim.run(2999ms);
    EXPECT_FALSE(link.isConnected());
    sim.run(1ms);
    EXPECT_TRUE(link.isConnected());
}

TEST(KeyboardLink, TheStatusQueryRunsEveryOneAndAHalfSecondsWhileNothingElseTalks)
{
    SimulatedLink sim;
    auto& link = sim.connected();
    // Removes the query sent right after connecting, so the three seconds count just the periodic
    // ones: two at 1.5 s each.
    sim.keyboard.clearReceived();
    sim.run(3s);
    EXPECT_EQ(countOf(sim.keyboard.receivedFrames(), kStatusQuery), 2);

    struct Case {
        const char* name;
        // Two steps in one value: calling busy() starts the condition, and calling its result ends
        // it. The loop can then check the pause and the resumption in the same way for every
        // cause.
        std::function<std::function<void()>()> busy;  // makes the link busy; returns what ends it
    };
    const Case cases[] = {
        {"a confirmed command waits",
         [&] {
             // A waiter without a callback is enough: its presence in the list is what holds the
             // query back, not what it does.
             const auto id = link.responseWaiters().add(0x84, nullptr);
             return [&link, id] { link.responseWaiters().remove(id); };
         }},
        {"an upload runs",
         [&] {
             link.setUploadingOLED(true);
             return [&link] { link.setUploadingOLED(false); };
         }},
        {"a job holds the query",
         [&] {
             // The hold can be copied, and both copies are given up when the condition ends.
             // Releasing changes the captured handles, so the returned lambda has to be mutable.
             auto hold = link.holdStatusQuery();
             auto copy = hold;
             return [hold = std::move(hold), copy = std::move(copy)]() mutable {
                 hold.reset();
                 copy.reset();
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto end = c.busy();
        EXPECT_FALSE(link.isStatusQueryAllowed());
        sim.keyboard.clearReceived();
        // Four query periods, none of which may send anything.
        sim.run(6s);
        EXPECT_EQ(countOf(sim.keyboard.receivedFrames(), kStatusQuery), 0);
        end();
        EXPECT_TRUE(link.isStatusQueryAllowed());
        // One period after the condition ends there is exactly one query; those skipped meanwhile
        // are not made up for.
        sim.run(1500ms);
        EXPECT_EQ(countOf(sim.keyboard.receivedFrames(), kStatusQuery), 1);
    }

    sim.keyboard.disconnectAll();
    sim.settle();
    // Set before the two-second reconnect is due. A rebuilt link would send its after-connect
    // query and spoil the check that a disconnected link sends nothing.
    link.setSuppressAutomaticConnection(true);
    sim.keyboard.clearReceived();
    sim.run(6s);
    EXPECT_TRUE(sim.keyboard.receivedFrames().isEmpty());
}

TEST(KeyboardLink, SignalStrengthIsReadEveryFiveSeconds)
{
    SimulatedLink sim;
    auto& link = sim.connected();
    sim.keyboard.setRssi(-70);
    // The old value has to stand until the full five seconds are over, although the keyboard's
    // signal has changed already.
    sim.run(4999ms);
    EXPECT_EQ(link.signalStrength(), -52);
    sim.run(1ms);
    EXPECT_EQ(link.signalStrength(), -70);
}

TEST(KeyboardLink, StatusFramesPublishEveryValueAndPostTheWorkModeEachTime)
{
    SimulatedLink sim;
    auto& link = sim.connected();
    // The first status frame after connecting has posted a notice too; it must not count among the
    // three below.
    sim.workModeNotices.clear();
    QSignalSpy battery(&link, &QivletBLEManager::batteryLevelChanged);
    QSignalSpy lever(&link, &QivletBLEManager::switchStateChanged);
    QSignalSpy mode(&link, &QivletBLEManager::workModeChanged);

    // Three actions give three status frames. The mode is 3 from the first one on, so all three
    // notices carry the same value, and the repeated press changes nothing but is still announced.
    sim.keyboard.pressModeKey(3);
    sim.keyboard.moveLever(1);
    sim.keyboard.pressModeKey(3);
    sim.settle();
    EXPECT_EQ(link.workMode(), 3);
    EXPECT_EQ(link.switchState(), 1);
    // Unchanged values are announced too, on every frame.
    EXPECT_EQ(battery.count(), 3);
    EXPECT_EQ(lever.count(), 3);
    EXPECT_EQ(mode.count(), 3);
    ASSERT_EQ(sim.workModeNotices.size(), 3);
    for (const auto& notice : sim.workModeNotices)
        EXPECT_EQ(notice, QVariantMap({{"workMode", 3}}));

    // Older firmware leaves the brightness out: it reads as 35.
    link.handleNotification(KeyboardGatt::uuid(KeyboardGatt::kNotifyCharacteristic),
                            QByteArray::fromHex("AABB005700010603000150CCDD"));
    // Moves the brightness to 80 first. Otherwise the 35 checked below could simply be the value
    // left from connecting and would prove nothing.
    ASSERT_EQ(link.brightness(), 0x50);
    sim.keyboard.setStatusCarriesBrightness(false);
    sim.keyboard.moveLever(0);
    sim.settle();
    EXPECT_EQ(link.brightness(), 35);
    EXPECT_EQ(link.switchState(), 0);
}

TEST(KeyboardLink, TheDiagnosisCarriesItsLabelAndExplanation)
{
    // Pins the number behind the name: an enumerator inserted before this one shifts it and fails
    // here.
    EXPECT_EQ(int(LinkDiagnostic::noDeviceFound), 8);
    EXPECT_EQ(LinkDiagnostics::name(LinkDiagnostic::systemConnectedNoConfigLink), "systemConnectedNoConfigLink");

    SimulatedLink sim(std::nullopt);
    auto& link = sim.create();
    // Read before settle(), while Bluetooth is still starting up; the explanation says so.
    EXPECT_EQ(link.linkDiagnosticLabel(), "扫描中…");
    EXPECT_EQ(link.linkDiagnosticExplanation(), "正在初始化蓝牙…");
    QSignalSpy changes(&link, &QivletBLEManager::linkDiagnosticChanged);
    sim.settle();
    // Start-up goes directly from the initial diagnosis to ownedByAgent, with no state in between
    // that a view would show briefly.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(link.linkDiagnosticLabel(), "Agent 占用中");
    EXPECT_EQ(link.linkDiagnosticExplanation(),
              "蓝牙当前交由 qivletconfig-agent 占用，本 App 不直接连接（这是预期行为）。配置链路状态请参考 Agent；"
              "如需本 App 直连，请在设备信息里把「蓝牙连接」切回本 App。");
    link.userInitiatedConnect();
    sim.settle();
    EXPECT_EQ(link.linkDiagnosticLabel(), "已连接");
    EXPECT_EQ(link.linkDiagnosticExplanation(), "Qivlet 配置链路 (0x7340) 已连接。");
}

}  // namespace

// While the keyboard is not this copy's to connect, the link looks for nothing and says
// once that it waits; once it may, it looks again.
TEST(QivletBLEManager, AKeyboardHeldElsewhereIsNotLookedFor)
{
    SimulatedLink sim;
    auto& link = sim.connected();
    // Set before the disconnect, so the drop finds the keyboard already marked as held elsewhere
    // and no reconnect gets in between.
    link.setHeldByAnotherCopy(true);
    link.disconnect();
    sim.settle();
    // Taken after settle(), so the single line about waiting lies before the mark and the twenty
    // seconds that follow have to be silent.
    const auto before = sim.mark();
    sim.run(20s);
    EXPECT_EQ(sim.messagesSince(before).filter(QStringLiteral("寻找设备")).size(), 0) << sim.messagesSince(before).join('\n').toStdString();
    EXPECT_EQ(sim.keyboard.connectedClients(), 0);
    link.setHeldByAnotherCopy(true);  // told again: nothing new
    EXPECT_EQ(sim.messagesSince(before).size(), 0);

    link.setHeldByAnotherCopy(false);
    // The mark is still the one from before the twenty seconds, so this also shows that nothing
    // else was logged in the whole time.
    EXPECT_EQ(sim.messagesSince(before), QStringList{QStringLiteral("键盘可以由本窗口连接了：恢复寻找设备")});
    // Lifting the hold logs the resumption; the connection itself is given one reconnect interval
    // to come about.
    sim.run(QivletBLEManager::reconnectInterval);
    sim.settle();
    EXPECT_TRUE(link.isConnected());
}
