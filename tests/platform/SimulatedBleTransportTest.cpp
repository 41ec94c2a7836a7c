/*
 * Drives the simulated Bluetooth transport through the same central and peripheral classes its
 * users see, and checks which signals come back and in what order. Observed writes the signals as
 * short texts into one list, which each check takes and empties. Calls only queue their answers:
 * nothing is delivered until the manual scheduler runs, so everything asked between two runs is
 * answered together in the later one. One keyboard object serves all centrals of a transport, and
 * changing it directly plays the user's or the device's part.
 */
#include "foundation/ManualScheduler.h"
#include "platform/BleCentral.h"
#include "platform/BlePeripheral.h"
#include "platform/KeyboardGatt.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"
#include "QtPrinters.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KeyboardGatt;
using namespace std::chrono_literals;

// A central with a log of everything it and its peripherals signalled.
struct Observed {
    std::unique_ptr<BleCentral> central;
    QStringList events;
    // These pointers are not owned here; the peripherals come from the central.
    QList<BlePeripheral*> discovered;
    QList<QByteArray> notifications;

    // Connecting after the creation misses nothing, because the first state is delivered by a
    // later scheduler run.
    explicit Observed(BleTransport& transport) : central(transport.createCentral())
    {
        auto* c = central.get();
        // States are logged as enum numbers: in the tests below, 5 is powered on and 4 is powered
        // off.
        QObject::connect(c, &BleCentral::stateChanged, c,
                         [this](BleCentral::State s) { events << QStringLiteral("state %1").arg(int(s)); });
        QObject::connect(c, &BleCentral::peripheralDiscovered, c,
                         [this](BlePeripheral* p, const BleAdvertisement& a) {
                             discovered << p;
                             events << QStringLiteral("discovered %1 rssi %2").arg(a.localName).arg(a.rssi);
                         });
        QObject::connect(c, &BleCentral::peripheralConnected, c,
                         [this](BlePeripheral* p) { events << "connected " + p->name(); });
        QObject::connect(c, &BleCentral::peripheralConnectFailed, c,
                         [this](BlePeripheral*, const QString& e) { events << "connect failed " + e; });
        // The error follows the word directly, so a disconnect without an error is logged as
        // "disconnected" and a trailing space.
        QObject::connect(c, &BleCentral::peripheralDisconnected, c,
                         [this](BlePeripheral*, const QString& e) { events << "disconnected " + e; });
    }
    // Call once for each peripheral: a second call would connect the signals again and log every
    // event twice.
    void follow(BlePeripheral* p)
    {
        QObject::connect(p, &BlePeripheral::servicesDiscovered, p, [this, p](const QString& e) {
            QStringList ids;
            for (const auto& s : p->services())
                ids << uuidText(s.uuid);
            events << "services " + ids.join(',') + e;
        });
        QObject::connect(p, &BlePeripheral::characteristicsDiscovered, p,
                         [this](const BleGattService& s, const QString& e) {
                             QStringList ids;
                             for (const auto& c : s.characteristics)
                                 ids << uuidText(c.uuid);
                             events << "characteristics " + uuidText(s.uuid) + ":" + ids.join(',') + e;
                         });
        // Reads and notifications come in through the same signal, so the answer to readValue is
        // added to notifications as well.
        QObject::connect(p, &BlePeripheral::valueUpdated, p,
                         [this](const BleCharacteristic& c, const QByteArray& v, const QString& e) {
                             notifications << v;
                             events << "value " + uuidText(c.uuid) + " " + QString::fromLatin1(v.toHex(' ').toUpper()) + e;
                         });
        QObject::connect(p, &BlePeripheral::valueWritten, p, [this](const BleCharacteristic& c, const QString& e) {
            events << "written " + uuidText(c.uuid) + e;
        });
        QObject::connect(p, &BlePeripheral::rssiRead, p,
                         [this](int rssi, const QString&) { events << QStringLiteral("rssi %1").arg(rssi); });
    }
    QStringList take() { return std::exchange(events, {}); }
};

// The id must belong to the keyboard's layout, since the result of the lookup is dereferenced
// unchecked.
BleCharacteristic characteristicOf(const SimulatedKeyboard& keyboard, quint16 id) { return *keyboard.characteristic(uuid(id)); }

// Connects the central to the transport's keyboard and subscribes to 7341 and 7344.
BlePeripheral* connectReady(Observed& o, SimulatedBleTransport& transport, ManualScheduler& scheduler)
{
    // Delivers the central's first state, or one changed since, before anything is asked of it.
    scheduler.runDue();
    // The known address is enough to get the peripheral; no scan is needed.
    auto* p = o.central->retrievePeripherals({transport.keyboard().address()}).value(0);
    o.follow(p);
    o.central->connectPeripheral(p);
    scheduler.runDue();
    p->setNotifyValue(characteristicOf(transport.keyboard(), kNotifyCharacteristic), true);
    p->setNotifyValue(characteristicOf(transport.keyboard(), kDataCharacteristic), true);
    // Drops the events of getting this far, so that a test's first check starts from an empty log.
    // The notifications list is not emptied.
    o.take();
    return p;
}

}  // namespace

TEST(SimulatedBleTransport, ScansConnectsAndDiscoversTheKeyboardsLayout)
{
    ManualScheduler scheduler;
    SimulatedBleTransport transport(scheduler);
    SimulatedKeyboard other;
    other.setName(QStringLiteral("Desk Lamp"));
    other.setAddress(QStringLiteral("C0:DE:00:00:00:02"));
    transport.addKeyboard(&other);

    Observed o(transport);
    EXPECT_TRUE(o.take().isEmpty());  // nothing arrives within the call
    scheduler.runDue();
    EXPECT_EQ(o.take(), QStringList{"state 5"});

    o.central->startScan({uuid(kConfigService)});
    scheduler.runDue();
    // The second device is found too, whatever its name, because the scan filters by service and
    // both advertise 7340.
    EXPECT_EQ(o.take(), (QStringList{"discovered Qivlet Keyboard rssi -52", "discovered Desk Lamp rssi -52"}));
    // Each peripheral once per scan; a new scan reports again.
    transport.keyboard().setRssi(-60);
    // The changed signal strength does not cause another report in the same scan.
    scheduler.runDue();
    EXPECT_TRUE(o.take().isEmpty());
    o.central->stopScan();
    o.central->startScan({uuid(kBatteryService)});
    scheduler.runDue();
    EXPECT_TRUE(o.take().isEmpty());  // only 7340 is advertised

    BlePeripheral* p = o.discovered.value(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->identifier(), transport.keyboard().address());
    // Addresses are matched regardless of case, and the same object comes back, not a second one
    // for the same device.
    EXPECT_EQ(o.central->retrievePeripherals({p->identifier().toLower()}), QList<BlePeripheral*>{p});
    o.follow(p);
    o.central->connectPeripheral(p);
    // The state changes inside the call, while the signal about it waits for the next run.
    EXPECT_EQ(p->state(), BlePeripheral::State::Connected);
    scheduler.runDue();
    // The HID service is left out here so that asking for its characteristics below ends in an
    // error.
    p->discoverServices({uuid(kConfigService), uuid(kBatteryService), uuid(kDeviceInfoService)});
    scheduler.runDue();
    p->discoverCharacteristics(uuid(kConfigService), {});
    // A list of ids narrows the answer to those; the empty list in the call before asks for all of
    // the service's characteristics.
    p->discoverCharacteristics(uuid(kDeviceInfoService), {uuid(kFirmwareRevisionCharacteristic)});
    p->discoverCharacteristics(uuid(kHidService), {});
    p->readValue(characteristicOf(transport.keyboard(), kFirmwareRevisionCharacteristic));
    p->readValue(characteristicOf(transport.keyboard(), kBatteryLevelCharacteristic));
    p->readRssi();
    scheduler.runDue();
    // The answers keep the order of the requests, and the last one shows the strength that was set
    // during the scan.
    EXPECT_EQ(o.take(), (QStringList{
                            "connected Qivlet Keyboard",
                            "services 7340,180F,180A",
                            "characteristics 7340:7341,7342,7343,7344",
                            "characteristics 180A:2A26",
                            "characteristics 1812:The service was not discovered.",
                            "value 2A26 31 2E 36 2E 30",
                            "value 2A19 57",
                            "rssi -60",
                        }));
    EXPECT_EQ(p->maximumWriteLength(BlePeripheral::WriteType::WithoutResponse), 182);
}

TEST(SimulatedBleTransport, CommandsAreAnsweredInOrderAfterTheWriteConfirmation)
{
    ManualScheduler scheduler;
    SimulatedBleTransport transport(scheduler);
    Observed o(transport);
    BlePeripheral* p = connectReady(o, transport, scheduler);
    // Set only after connecting, because connectReady runs what is due at once and would not wait
    // out a delay.
    transport.setLatency(5ms);
    auto& keyboard = transport.keyboard();
    const auto command = characteristicOf(keyboard, kCommandCharacteristic);

    p->writeValue(command, hex("AABB8555CCDD"), BlePeripheral::WriteType::WithResponse);
    // Without a response there is no "written" line, so the log below has one confirmation for two
    // commands.
    p->writeValue(command, hex("AABB00CCDD"), BlePeripheral::WriteType::WithoutResponse);
    // One millisecond short of the latency, so nothing may have arrived. The next step takes the
    // clock to 24ms, enough for the confirmation and both replies.
    scheduler.advance(4ms);
    EXPECT_TRUE(o.take().isEmpty());
    scheduler.advance(20ms);
    EXPECT_EQ(o.take(), (QStringList{"written 7343", "value 7344 AA BB 85 00 CC DD",
                                     "value 7344 AA BB 00 57 CC 01 06 00 00 00 55 CC DD"}));
    // Unsubscribed characteristics get nothing.
    p->setNotifyValue(characteristicOf(keyboard, kNotifyCharacteristic), false);
    p->writeValue(command, hex("AABB00CCDD"), BlePeripheral::WriteType::WithoutResponse);
    scheduler.advance(20ms);
    EXPECT_TRUE(o.take().isEmpty());
    // The third frame reached the keyboard as well; only its reply was kept back.
    EXPECT_EQ(keyboard.receivedFrames(), (QList<QByteArray>{hex("AABB8555CCDD"), hex("AABB00CCDD"), hex("AABB00CCDD")}));
}

TEST(SimulatedBleTransport, TwoCentralsShareOneKeyboard)
{
    ManualScheduler scheduler;
    SimulatedBleTransport transport(scheduler);
    Observed app(transport), daemon(transport);
    BlePeripheral* a = connectReady(app, transport, scheduler);
    BlePeripheral* d = connectReady(daemon, transport, scheduler);
    EXPECT_EQ(transport.keyboard().connectedClients(), 2);
    const auto command = characteristicOf(transport.keyboard(), kCommandCharacteristic);

    // A reply goes to the asker only; a lever move reaches both.
    d->writeValue(command, hex("AABB9003CCDD"), BlePeripheral::WriteType::WithoutResponse);
    scheduler.runDue();
    transport.keyboard().moveLever(1);
    scheduler.runDue();
    // The daemon has the reply and the lever move, the app just the lever move. These lists are
    // not emptied by take(), so the counts go on growing through the test.
    EXPECT_EQ(daemon.notifications.size(), 2);
    EXPECT_EQ(app.notifications.size(), 1);
    // The byte at index 9 carries the lever position, here the 1 passed to moveLever.
    EXPECT_EQ(static_cast<quint8>(app.notifications.last().at(9)), 1);

    // The app hands the keyboard over; the daemon keeps it.
    app.central->cancelPeripheralConnection(a);
    scheduler.runDue();
    // There is no error text, because the app itself asked for the disconnect.
    EXPECT_EQ(app.take().last(), "disconnected ");
    EXPECT_EQ(transport.keyboard().connectedClients(), 1);
    transport.keyboard().pressModeKey(2);
    scheduler.runDue();
    EXPECT_EQ(app.notifications.size(), 1);
    // The mode key adds a third notification for the daemon, while the app, now disconnected,
    // stays at one.
    EXPECT_EQ(daemon.notifications.size(), 3);
}

TEST(SimulatedBleTransport, SystemHeldKeyboardsAndThe7340ViewOfThem)
{
    ManualScheduler scheduler;
    SimulatedBleTransport transport(scheduler);
    Observed o(transport);
    scheduler.runDue();
    const QList<QBluetoothUuid> any{uuid(kConfigService), uuid(kDeviceInfoService), uuid(kBatteryService), uuid(kHidService)};
    EXPECT_TRUE(o.central->retrieveConnectedPeripherals(any).isEmpty());
    // The system holds the keyboard, but its 7340 service is not visible yet, as the two checks
    // below show.
    transport.keyboard().setSystemConnected(true, false);
    // One matching service out of the four is enough to be listed.
    EXPECT_EQ(o.central->retrieveConnectedPeripherals(any).size(), 1);
    EXPECT_TRUE(o.central->retrieveConnectedPeripherals({uuid(kConfigService)}).isEmpty());
    // Once a client is linked, 7340 is visible.
    o.central->connectPeripheral(o.central->retrieveConnectedPeripherals(any).value(0));
    scheduler.runDue();
    EXPECT_EQ(o.central->retrieveConnectedPeripherals({uuid(kConfigService)}).size(), 1);
}

TEST(SimulatedBleTransport, PowerAuthorisationUnreachableKeyboardsAndFaults)
{
    ManualScheduler scheduler;
    SimulatedBleTransport transport(scheduler);
    // Set before the central is created, so that the first state it reports is already the
    // refusal.
    transport.setAuthorization(BleTransport::Authorization::Denied);
    Observed o(transport);
    scheduler.runDue();
    EXPECT_EQ(o.central->state(), BleCentral::State::Unauthorized);
    transport.setAuthorization(BleTransport::Authorization::AllowedAlways);
    // The run at the start of connectReady delivers the new permission before the connection is
    // asked for.
    BlePeripheral* p = connectReady(o, transport, scheduler);
    EXPECT_EQ(o.central->state(), BleCentral::State::PoweredOn);

    // Switching Bluetooth off drops the link.
    transport.setAdapterState(BleCentral::State::PoweredOff);
    scheduler.runDue();
    // The lost link is reported before the new adapter state.
    EXPECT_EQ(o.take(), (QStringList{"disconnected Bluetooth is not powered on.", "state 4"}));
    // With Bluetooth off the request fails right away; it is not kept until the adapter is back.
    o.central->connectPeripheral(p);
    scheduler.runDue();
    EXPECT_EQ(o.take(), QStringList{"connect failed Bluetooth is not powered on."});
    transport.setAdapterState(BleCentral::State::PoweredOn);

    // An unreachable keyboard keeps the request pending until it is back.
    transport.keyboard().setReachable(false);
    o.central->connectPeripheral(p);
    scheduler.runDue();
    // The only event is the adapter coming back on, which was still queued; the connection request
    // has no answer yet.
    EXPECT_EQ(o.take(), QStringList{"state 5"});
    // Being reachable again completes the waiting request, with no second call to connect.
    transport.keyboard().setReachable(true);
    scheduler.runDue();
    EXPECT_EQ(o.take(), QStringList{"connected Qivlet Keyboard"});

    // The keyboard drops the link in the middle of a command: nothing more arrives.
    p->setNotifyValue(characteristicOf(transport.keyboard(), kNotifyCharacteristic), true);
    // The number is matched with the frame's third byte, so the first write below sets off the
    // disconnect.
    transport.keyboard().disconnectOnCommand(0x84);
    const auto command = characteristicOf(transport.keyboard(), kCommandCharacteristic);
    p->writeValue(command, hex("AABB8400010101010101010101CCDD"), BlePeripheral::WriteType::WithResponse);
    p->writeValue(command, hex("AABB00CCDD"), BlePeripheral::WriteType::WithResponse);
    scheduler.runDue();
    // Two writes asked for a response but just the first is confirmed; the second is lost with the
    // link and gets no error of its own.
    EXPECT_EQ(o.take(), (QStringList{"written 7343", "disconnected The connection timed out unexpectedly."}));
    EXPECT_EQ(p->state(), BlePeripheral::State::Disconnected);
    p->writeValue(command, hex("AABB00CCDD"), BlePeripheral::WriteType::WithResponse);
    scheduler.runDue();
    // A write without a link is answered through the usual signal, with the error right behind the
    // characteristic's id.
    EXPECT_EQ(o.take(), QStringList{"written 7343The peripheral is not connected."});

    // The keyboard is reachable and Bluetooth is on, so the failure below comes from this setting
    // alone.
    transport.setConnectFailure(QStringLiteral("Peer removed pairing information"));
    o.central->connectPeripheral(p);
    scheduler.runDue();
    EXPECT_EQ(o.take(), QStringList{"connect failed Peer removed pairing information"});
}
