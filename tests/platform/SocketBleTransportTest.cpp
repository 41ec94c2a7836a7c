/*
 * Runs the socket transport against a simulated keyboard, first with the server in the test's own
 * process and last with the real simulator program. Client goes through the transport's BLE
 * interface, while WireClient writes the line protocol itself to control what waits in the socket.
 * With an in-process server both ends share one thread, so nothing moves until waitUntil() turns
 * the event loop and the manual scheduler. Frames written by any client land in the one keyboard,
 * whose pushed status frames go back to every subscribed client.
 */
#include "foundation/ManualScheduler.h"
#include "platform/BleCentral.h"
#include "platform/BlePeripheral.h"
#include "platform/BleTransport.h"
#include "platform/KeyboardGatt.h"
#include "platform/KeyboardSimServer.h"
#include "platform/KeyboardSimWire.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"
#include "platform/SocketBleTransport.h"
#include "support/BuiltProgram.h"
#include "support/HexBytes.h"
#include "support/TempHome.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace KeyboardGatt;
using namespace std::chrono_literals;

// Spins the event loop (socket I/O) and the manual scheduler until `done` holds;
// the deadline only guards against a hang.
bool waitUntil(ManualScheduler& scheduler, const std::function<bool()>& done)
{
    // Ten seconds of real time, independent of the manual scheduler's clock.
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Both steps are needed in each round: this one moves socket data and signals, the next
        // one runs scheduled work that is already due. Timed work, such as the reconnect after a
        // failed attempt, still needs advance().
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        scheduler.runDue();
    }
    return true;
}

// One client of the simulator: central, peripheral, and what arrived.
struct Client {
    std::unique_ptr<BleCentral> central;
    // Null until the first discovery, which linkUp() waits for; command() and write() use it
    // unchecked and need a completed linkUp().
    BlePeripheral* peripheral = nullptr;
    QList<QByteArray> values;
    QStringList events;

    // The connections capture this, so a Client has to stay where it was constructed; moving one
    // would leave them pointing at the old object.
    explicit Client(BleTransport& transport) : central(transport.createCentral())
    {
        QObject::connect(central.get(), &BleCentral::peripheralDiscovered, central.get(),
                         [this](BlePeripheral* p, const BleAdvertisement& a) {
                             peripheral = p;
                             events << "discovered " + a.localName;
                         });
        QObject::connect(central.get(), &BleCentral::peripheralConnected, central.get(),
                         [this](BlePeripheral*) { events << "connected"; });
        // With an empty reason the entry reads "disconnected " with a trailing space. Tests
        // compare against exactly that to tell a requested disconnect from a lost link.
        QObject::connect(central.get(), &BleCentral::peripheralDisconnected, central.get(),
                         [this](BlePeripheral*, const QString& e) { events << "disconnected " + e; });
    }
    // Scans, connects, discovers 7340 and subscribes to its two notifying characteristics.
    void linkUp(ManualScheduler& scheduler)
    {
        // A failed ASSERT leaves linkUp() only, and the calling test runs on. Each step waits for
        // the result of the one before, since the calls themselves return before the simulator has
        // answered.
        ASSERT_TRUE(waitUntil(scheduler, [this] { return central->state() == BleCentral::State::PoweredOn; }));
        central->startScan({uuid(kConfigService)});
        ASSERT_TRUE(waitUntil(scheduler, [this] { return peripheral != nullptr; }));
        central->stopScan();
        // Connected ahead of the subscriptions so that no value is missed. A second linkUp() on
        // the same Client would add a second connection and record each value twice, so a
        // reconnecting test repeats the single steps instead.
        QObject::connect(peripheral, &BlePeripheral::valueUpdated, peripheral,
                         [this](const BleCharacteristic&, const QByteArray& v, const QString&) { values << v; });
        central->connectPeripheral(peripheral);
        ASSERT_TRUE(waitUntil(scheduler, [this] { return peripheral->state() == BlePeripheral::State::Connected; }));
        bool discovered = false, characteristics = false;
        auto c1 = QObject::connect(peripheral, &BlePeripheral::servicesDiscovered, peripheral,
                                   [&](const QString&) { discovered = true; });
        auto c2 = QObject::connect(peripheral, &BlePeripheral::characteristicsDiscovered, peripheral,
                                   [&](const BleGattService&, const QString&) { characteristics = true; });
        peripheral->discoverServices({uuid(kConfigService)});
        ASSERT_TRUE(waitUntil(scheduler, [&] { return discovered; }));
        peripheral->discoverCharacteristics(uuid(kConfigService), {});
        ASSERT_TRUE(waitUntil(scheduler, [&] { return characteristics; }));
        // The two lambdas refer to local flags, so they have to be gone before the function
        // returns; a later discovery would otherwise write to dead variables.
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        ASSERT_EQ(peripheral->services().size(), 1);
        // Kept in a local because a range-for does not extend the life of a temporary list that
        // first() merely refers into.
        const auto services = peripheral->services();
        for (const auto& c : services.first().characteristics) {
            if (c.properties & BleCharacteristic::Notify)
                peripheral->setNotifyValue(c, true);
        }
    }
    BleCharacteristic command() const
    {
        const auto services = peripheral->services();
        for (const auto& c : services.first().characteristics) {
            if (c.uuid == uuid(kCommandCharacteristic))
                return c;
        }
        // Without a match the caller gets a default-constructed characteristic rather than an
        // error.
        return {};
    }
    void write(const QByteArray& frame)
    {
        // There is no confirmation of the write as such; tests notice its arrival by the
        // keyboard's answer in values.
        peripheral->writeValue(command(), frame, BlePeripheral::WriteType::WithoutResponse);
    }
};


// A client that speaks the simulator's line protocol itself, so that the test
// decides what lies in the socket before the simulator reads it.
struct WireClient {
    QLocalSocket socket;
    QByteArray buffer;
    QStringList events;

    bool open(ManualScheduler& scheduler, const QString& path)
    {
        socket.connectToServer(path);
        // The connection counts as open only after the server has answered the hello, so it is
        // known to have been accepted and read from.
        return socket.waitForConnected(5000) && ask(scheduler, {{"op", "hello"}}, "hello");
    }
    void send(const QJsonObject& message)
    {
        socket.write(KeyboardSimWire::encode(message));
        // Hands the bytes to the operating system at once instead of at the next turn of the event
        // loop, which fixes their order relative to an abort() on another socket.
        socket.flush();
    }
    // Sends `message` and waits for one more event `ev`.
    bool ask(ManualScheduler& scheduler, const QJsonObject& message, const QString& ev)
    {
        // Counting first means that an earlier event of the same name does not satisfy the wait.
        const auto before = events.count(ev);
        send(message);
        return waitUntil(scheduler, [&] {
            buffer.append(socket.readAll());
            qsizetype newline;
            // One read may bring several lines or part of one. Complete lines are taken off the
            // front, and the rest stays in buffer for the next round; a line that does not decode
            // is skipped.
            while ((newline = buffer.indexOf('\n')) >= 0) {
                if (const auto line = KeyboardSimWire::decode(buffer.left(newline)))
                    events << line->value("ev").toString();
                buffer.remove(0, newline + 1);
            }
            return events.count(ev) > before;
        });
    }
};

// A simulated keyboard served on a socket of a fresh home.
struct ServedKeyboard {
    // The order of the members matters: keyboard exists before the server that refers to it, and
    // path and error before listen() uses them in the last initialiser. Destruction runs in
    // reverse, so the server goes before the keyboard and the home directory last.
    TempHome home;
    ManualScheduler scheduler;
    SimulatedKeyboard keyboard;
    KeyboardSimServer server{keyboard};
    const QString path = home.file("sim.sock");
    QString error;
    const bool listening = server.listen(path, &error);
};

}  // namespace

TEST(SocketBleTransport, TwoClientsTakeTurnsOnOneSimulatedKeyboard)
{
    ServedKeyboard served;
    ASSERT_TRUE(served.listening) << served.error.toStdString();
    ManualScheduler& scheduler = served.scheduler;
    SimulatedKeyboard& keyboard = served.keyboard;
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(served.path).constData(), &info), 0);
    // The socket is open to its owner alone, with no access for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    SocketBleTransport transport(served.path, scheduler);
    // Two centrals from one transport stand in for two programs; each has its own link state.
    Client app(transport), daemon(transport);
    app.linkUp(scheduler);
    EXPECT_EQ(app.events.first(), "discovered Qivlet Keyboard");
    EXPECT_EQ(app.peripheral->identifier(), keyboard.address());
    EXPECT_EQ(app.peripheral->maximumWriteLength(BlePeripheral::WriteType::WithoutResponse), 182);

    app.write(hex("AABB8555CCDD"));
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.values.size() == 1; }));
    EXPECT_EQ(app.values.last(), hex("AABB8500CCDD"));

    // The daemon sees the keyboard as held by someone and joins; the app hands it over.
    ASSERT_TRUE(waitUntil(scheduler, [&] { return !daemon.central->retrieveConnectedPeripherals({uuid(kConfigService)}).isEmpty(); }));
    app.central->cancelPeripheralConnection(app.peripheral);
    // The empty reason marks a disconnect the client asked for.
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.events.last() == "disconnected "; }));
    daemon.linkUp(scheduler);
    daemon.write(hex("AABB9005CCDD"));
    daemon.write(hex("AABB00CCDD"));
    // Two writes went out without waiting in between; two answers in order show that neither was
    // lost or swapped.
    ASSERT_TRUE(waitUntil(scheduler, [&] { return daemon.values.size() == 2; }));
    // Mode 0, light 06 from state 5, lever 0 and brightness 0x55. The last was set by the app
    // before the handover, so the state belongs to the keyboard and not to a link.
    EXPECT_EQ(daemon.values.last(), hex("AABB0057CC0106" "00" "06" "00" "55CCDD"));

    // The app takes it back while the daemon stays linked; a lever move reaches both.
    app.central->connectPeripheral(app.peripheral);
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.peripheral->state() == BlePeripheral::State::Connected; }));
    // The new link is subscribed again by hand, with the characteristic taken from the keyboard
    // object, because linkUp() is not repeated.
    app.peripheral->setNotifyValue(*keyboard.characteristic(uuid(kNotifyCharacteristic)), true);
    app.write(hex("AABB00CCDD"));  // its answer shows the subscription has landed
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.values.size() == 2; }));
    keyboard.moveLever(1);
    // Each client had two values before, so the third on each side is the pushed status frame.
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.values.size() == 3 && daemon.values.size() == 3; }));
    EXPECT_EQ(app.values.last(), daemon.values.last());
    // One log for both clients in order of arrival: app, daemon, daemon, app.
    EXPECT_EQ(keyboard.receivedFrames(),
              (QList<QByteArray>{hex("AABB8555CCDD"), hex("AABB9005CCDD"), hex("AABB00CCDD"), hex("AABB00CCDD")}));

    // An injected disconnect drops both links.
    keyboard.disconnectAll();
    ASSERT_TRUE(waitUntil(scheduler, [&] {
        return app.peripheral->state() == BlePeripheral::State::Disconnected
               && daemon.peripheral->state() == BlePeripheral::State::Disconnected;
    }));
    // Unlike the requested disconnect above, a dropped link carries a reason.
    EXPECT_EQ(daemon.events.last(), "disconnected The connection timed out unexpectedly.");
}

// A client killed while linked (the application, SIGKILLed) is noticed by the
// simulator only when it writes to it: here while it links the daemon, whose
// connect was read first. The simulator must go on serving the others: going down
// there would leave the daemon without a keyboard for good.
TEST(SocketBleTransport, AClientKilledUnnoticedLeavesTheOthersServed)
{
    ServedKeyboard served;
    ASSERT_TRUE(served.listening) << served.error.toStdString();
    ManualScheduler& scheduler = served.scheduler;
    WireClient daemon, app;
    ASSERT_TRUE(daemon.open(scheduler, served.path));
    ASSERT_TRUE(app.open(scheduler, served.path));
    // Only the app is linked at this point; the daemon has said hello but not connected.
    ASSERT_TRUE(app.ask(scheduler, {{"op", "connect"}}, "connected"));

    // The server lives in this thread and handles nothing until ask() turns the event loop. By
    // then both the closed socket and the daemon's connect are waiting for it.
    app.socket.abort();
    ASSERT_TRUE(daemon.ask(scheduler, {{"op", "connect"}}, "connected"));
    // A further request shows that the server outlived the failed write and that the daemon's new
    // link is usable.
    ASSERT_TRUE(daemon.ask(scheduler, {{"op", "discover"}}, "services"));
    // The app's link has to be released as well: one client remains, the daemon.
    EXPECT_TRUE(waitUntil(scheduler, [&] { return served.keyboard.connectedClients() == 1; }));
    WireClient next;
    EXPECT_TRUE(next.open(scheduler, served.path));
}

TEST(SocketBleTransport, WithoutASimulatorTheCentralIsOffAndRetries)
{
    TempHome home;
    ManualScheduler scheduler;
    SocketBleTransport transport(home.file("late.sock"), scheduler);
    auto central = transport.createCentral();
    QList<BleCentral::State> states;
    QObject::connect(central.get(), &BleCentral::stateChanged, central.get(),
                     [&](BleCentral::State s) { states << s; });
    // The state is reported through the event loop, after createCentral() has returned, so the
    // connection above is made in time to see it.
    ASSERT_TRUE(waitUntil(scheduler, [&] { return !states.isEmpty(); }));
    EXPECT_EQ(states, QList<BleCentral::State>{BleCentral::State::PoweredOff});

    SimulatedKeyboard keyboard;
    KeyboardSimServer server(keyboard);
    QString error;
    ASSERT_TRUE(server.listen(home.file("late.sock"), &error));
    // Makes the pending retry due without two seconds of real waiting; the connection itself is
    // then completed by waitUntil().
    scheduler.advance(2000ms);
    ASSERT_TRUE(waitUntil(scheduler, [&] { return central->state() == BleCentral::State::PoweredOn; }));

    // The simulator going away turns the central off again.
    server.close();
    ASSERT_TRUE(waitUntil(scheduler, [&] { return central->state() == BleCentral::State::PoweredOff; }));
    // Off, on, off: each change is reported once, and repeated states add nothing.
    EXPECT_EQ(states.size(), 3);
}

TEST(SocketBleTransport, ServerLeavesForeignFilesAloneAndRefusesASecondServer)
{
    TempHome home;
    home.write("plain", "not a socket");
    SimulatedKeyboard keyboard;
    KeyboardSimServer first(keyboard), second(keyboard);
    QString error;
    EXPECT_FALSE(first.listen(home.file("plain"), &error));
    // A failed listen() must not delete or overwrite what lies at the path, since it may be
    // somebody's file. The same server object can try another path afterwards.
    EXPECT_EQ(home.read("plain"), "not a socket");
    ASSERT_TRUE(first.listen(home.file("s.sock"), &error));
    // The path is already a live socket here, so taking it over would cut the first server off
    // from new clients.
    EXPECT_FALSE(second.listen(home.file("s.sock"), &error));
    EXPECT_TRUE(error.contains("already serves")) << error.toStdString();
}

TEST(BleTransportSelection, FollowsQivletKeyboard)
{
    ManualScheduler scheduler;
    struct Case {
        const char* value;
        QString description;
    };
    // A path after the colon is used as given, and an empty one falls back to the default socket;
    // the bare word without a colon is a choice of its own.
    const Case cases[] = {
        {"simulator", "simulator"},
        {"simulator:/run/user/1/k.sock", "simulator:/run/user/1/k.sock"},
        {"simulator:", "simulator:" + BleTransport::defaultSimulatorSocket()},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        environment.insert("QIVLET_KEYBOARD", c.value);
        EXPECT_EQ(BleTransport::fromEnvironment(environment, scheduler)->description(), c.description) << c.value;
    }
    // Without the variable the real Bluetooth transport is chosen, so a simulator has to be asked
    // for.
    EXPECT_EQ(BleTransport::fromEnvironment(QProcessEnvironment(), scheduler)->description(), "bluetooth");
}

TEST(KeyboardSimProgram, MovesAndInspectsARunningSimulatorSharedByTwoClients)
{
    TempHome home;
    const QString socket = home.file("kb.sock");
    QProcess simulator;
    // The program announces itself on standard error. Waiting for that line below makes sure the
    // socket exists before a client tries it.
    simulator.setReadChannel(QProcess::StandardError);
    simulator.start(BuiltProgram::path("qivlet-keyboard-sim"), {"--socket", socket, "--name", "nimbo code K"});
    ASSERT_TRUE(simulator.waitForStarted());
    ASSERT_TRUE(simulator.waitForReadyRead(10000));
    ASSERT_TRUE(simulator.readAll().contains("listening on"));

    ManualScheduler scheduler;
    SocketBleTransport transport(socket, scheduler);
    Client app(transport), daemon(transport);
    app.linkUp(scheduler);
    daemon.linkUp(scheduler);
    EXPECT_EQ(app.events.first(), "discovered nimbo code K");
    app.write(hex("AABB8401050505050505050505CCDD"));
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.values.size() == 1; }));

    // lever / mode / battery from the command line: status frames reach both clients.
    for (const QStringList& move : {QStringList{"lever", "1"}, QStringList{"mode", "2"}})
        EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", QStringList{"--socket", socket} + move).exitCode, 0);
    // The app has its reply to the light mapping plus two pushed frames, the daemon the two pushed
    // frames only.
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.values.size() == 3 && daemon.values.size() == 2; }));
    // Mode 02 and lever 01 come from two separate runs of the program, so both acted on the one
    // running simulator.
    EXPECT_EQ(daemon.values.last(), hex("AABB0057CC0106" "02" "00" "01" "23CCDD"));
    // Exit code 2 stands for arguments the program refuses, here a battery level above 100.
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "battery", "101"}).exitCode, 2);
    // A key press needs a known key, then an X display to reach.
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "key", "mute"}).exitCode, 2);
    const auto press = BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "--display", ":4711", "key", "voice"});
    // Exit code 1 differs from 2: the key is known, but the press could not be carried out.
    EXPECT_EQ(press.exitCode, 1);
    EXPECT_TRUE(press.standardError.contains("cannot open the X display :4711")) << press.standardError.constData();

    // A rejection injected from the command line, then the recorded frames.
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "fault", "reject", "90", "07"}).exitCode, 0);
    daemon.write(hex("AABB9001CCDD"));
    ASSERT_TRUE(waitUntil(scheduler, [&] { return daemon.values.size() == 3; }));
    // The fault set by another process applies to the daemon's next command, with 90 and 07 read
    // as hexadecimal.
    EXPECT_EQ(daemon.values.last(), hex("AABB9007CCDD"));
    const auto frames = BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "frames"});
    EXPECT_EQ(frames.exitCode, 0);
    // Only frames written by clients are listed, the refused one included. The lever and mode
    // moves from the command line leave no entry.
    EXPECT_EQ(frames.standardOutput, "AA BB 84 01 05 05 05 05 05 05 05 05 05 CC DD\nAA BB 90 01 CC DD\n");

    // Renamed by someone else: its clients see the new name, under the same address.
    const QString address = app.peripheral->identifier();
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "name", "Walk", "Board"}).exitCode, 0);
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.peripheral->name() == "Walk Board"; }));
    EXPECT_EQ(app.peripheral->identifier(), address);
    // A name needs at least one word; several are joined with spaces, as "Walk Board" shows.
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "name"}).exitCode, 2);

    // Carried off: both links drop, and a connect made meanwhile waits until it is back.
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "away"}).exitCode, 0);
    ASSERT_TRUE(waitUntil(scheduler, [&] {
        return app.events.last().startsWith("disconnected") && daemon.events.last().startsWith("disconnected");
    }));
    app.central->connectPeripheral(app.peripheral);
    const auto away = BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "state"});
    EXPECT_TRUE(away.standardOutput.contains("\"reachable\":false")) << away.standardOutput.constData();
    EXPECT_TRUE(away.standardOutput.contains("\"advertising\":false")) << away.standardOutput.constData();
    // The request is neither refused nor dropped while the keyboard is out of reach; it stays
    // pending and completes after "back" without a second call.
    EXPECT_EQ(app.peripheral->state(), BlePeripheral::State::Connecting);
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "back"}).exitCode, 0);
    ASSERT_TRUE(waitUntil(scheduler, [&] { return app.peripheral->state() == BlePeripheral::State::Connected; }));
    EXPECT_EQ(app.events.last(), "connected");
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "away", "now"}).exitCode, 2);

    simulator.terminate();
    ASSERT_TRUE(simulator.waitForFinished(10000));
    // Asked to terminate, the simulator removes its socket file, so no dead socket is left at the
    // path.
    EXPECT_FALSE(QFile::exists(socket));
    // Exit code 3 tells a caller that no simulator answers at this socket, as opposed to bad
    // arguments or a failed action.
    EXPECT_EQ(BuiltProgram::run("qivlet-keyboard-sim", {"--socket", socket, "frames"}).exitCode, 3);
}
