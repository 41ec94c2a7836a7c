/*
 * Mirrors a simulated keyboard as a BLE central by exchanging newline-ended messages over a local
 * socket. Opening the socket leads through an owner check and a hello exchange to PoweredOn;
 * losing it leads to PoweredOff and a timed retry. Replies pass from readLines to handle, which
 * updates the central or hands them to its single peripheral. Scans and retrievals are answered
 * from the last device description, without a message to the simulator.
 */
#include "platform/SocketBleCentral.h"

#include "foundation/Scheduler.h"
#include "platform/KeyboardGatt.h"
#include "platform/SocketBlePeripheral.h"
#include "platform/UnixPeer.h"

#include <QLocalSocket>

namespace {

constexpr std::chrono::milliseconds kRetry{2000};
// Limits the unfinished rest of the buffer to 1048576 bytes; complete lines are taken out before
// the check.
constexpr qsizetype kMaxReplyLine = 1 << 20;

}  // namespace

SocketBleCentral::SocketBleCentral(QString socketPath, Scheduler& scheduler)
    : m_path(std::move(socketPath)), m_scheduler(scheduler), m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::connected, this, &SocketBleCentral::onConnected);
    // A failed attempt and a lost server both end in the unconnected state (the
    // error signal comes while the socket still counts as connecting).
    connect(m_socket, &QLocalSocket::stateChanged, this, [this](QLocalSocket::LocalSocketState state) {
        if (state == QLocalSocket::UnconnectedState)
            onGone();
    });
    connect(m_socket, &QLocalSocket::readyRead, this, &SocketBleCentral::readLines);
    // A missing server fails at once; opening later keeps that out of the constructor.
    m_scheduler.singleShot(std::chrono::milliseconds(0), [self = QPointer<SocketBleCentral>(this)] {
        if (self)
            self->open();
    });
}

SocketBleCentral::~SocketBleCentral()
{
    // The signals are cut first because abort changes the socket state, which would otherwise run
    // onGone on an object being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

void SocketBleCentral::open()
{
    // Half a line left from an earlier connection would be glued to the first reply of the new
    // one.
    m_buffer.clear();
    m_socket->connectToServer(m_path);
}

void SocketBleCentral::onConnected()
{
    if (!UnixPeer::isOwnUser(m_socket->socketDescriptor())) {
        // Never talk to a simulator of someone else; stay refused.
        m_socket->disconnect(this);
        // With the signals cut, this abort does not reach onGone, so neither PoweredOff nor a
        // retry follows.
        m_socket->abort();
        setState(State::Unauthorized);
        return;
    }
    send({{"op", "hello"}});
}

void SocketBleCentral::onGone()
{
    // Failed connection attempts end here too; a peripheral that is missing or already
    // disconnected then raises no signal.
    if (m_peripheral && m_peripheral->state() != BlePeripheral::State::Disconnected) {
        m_peripheral->setState(BlePeripheral::State::Disconnected);
        emit peripheralDisconnected(m_peripheral, QStringLiteral("The simulated keyboard went away."));
    }
    // A scan does not survive the loss: the client has to call startScan again after the next
    // PoweredOn.
    m_scanning = false;
    setState(State::PoweredOff);
    // A failed retry comes back through onGone, so attempts repeat 2000 ms after each failure. The
    // state check skips a timer that fires while another attempt is under way.
    m_scheduler.singleShot(kRetry, [self = QPointer<SocketBleCentral>(this)] {
        if (self && self->m_socket->state() == QLocalSocket::UnconnectedState)
            self->open();
    });
}

void SocketBleCentral::setState(State state)
{
    // Repeated retries set PoweredOff each time, but only the change is emitted. The flag lets the
    // first report through whatever value m_state started with.
    if (m_stateReported && state == m_state)
        return;
    m_state = state;
    m_stateReported = true;
    emit stateChanged(state);
}

void SocketBleCentral::send(const QJsonObject& message)
{
    // Messages are dropped here, not queued for the next connection.
    if (m_socket->state() != QLocalSocket::ConnectedState)
        return;
    m_socket->write(KeyboardSimWire::encode(message));
}

void SocketBleCentral::readLines()
{
    m_buffer.append(m_socket->readAll());
    qsizetype newline;
    // One read may hold several lines or part of one: with "a\nb" buffered, a is handled and b
    // waits for its newline. Lines that do not decode are skipped.
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        if (const auto message = KeyboardSimWire::decode(line))
            handle(*message);
    }
    if (m_buffer.size() > kMaxReplyLine)
        m_socket->abort();
}

void SocketBleCentral::setDevice(const QJsonObject& json)
{
    m_device = KeyboardSimWire::deviceFromJson(json);
    // The peripheral is created once and reused across reconnects, so pointers held by clients
    // stay valid while the central lives. Its identifier comes from the first description; later
    // ones refresh the name.
    if (!m_peripheral)
        m_peripheral = new SocketBlePeripheral(*this, m_device->address);
    m_peripheral->setName(m_device->name);
}

void SocketBleCentral::handle(const QJsonObject& message)
{
    const QString event = message.value("ev").toString();
    if (event == QLatin1String("hello")) {
        // The device is set before the state, so listeners to PoweredOn already find a peripheral.
        setDevice(message.value("device").toObject());
        setState(State::PoweredOn);
    } else if (event == QLatin1String("device")) {
        setDevice(message.value("device").toObject());
        // A running scan that found nothing so far can succeed now, for example when the keyboard
        // starts advertising.
        reportScanResult();
    } else if (event == QLatin1String("connected")) {
        if (!m_peripheral)
            return;
        // Limits and state are in place before the signal, so a listener can write at once. A
        // missing limit counts as 20 bytes.
        m_peripheral->setWriteLimits(message.value("maxWriteWithResponse").toInt(20),
                                     message.value("maxWriteWithoutResponse").toInt(20));
        m_peripheral->setState(BlePeripheral::State::Connected);
        emit peripheralConnected(m_peripheral);
    } else if (event == QLatin1String("disconnected")) {
        if (!m_peripheral)
            return;
        m_peripheral->setState(BlePeripheral::State::Disconnected);
        emit peripheralDisconnected(m_peripheral, message.value("error").toString());
    } else if (m_peripheral) {
        m_peripheral->handle(message);
    }
}

void SocketBleCentral::startScan(const QList<QBluetoothUuid>& services)
{
    if (m_state != State::PoweredOn)
        return;
    m_scanning = true;
    // Each new scan may report the keyboard again, even if an earlier one did.
    m_reported = false;
    m_scanFilter = services;
    // Posted so that the discovery signal cannot arrive inside startScan.
    m_scheduler.singleShot(std::chrono::milliseconds(0), [self = QPointer<SocketBleCentral>(this)] {
        if (self)
            self->reportScanResult();
    });
}

void SocketBleCentral::stopScan() { m_scanning = false; }

void SocketBleCentral::reportScanResult()
{
    // At most one report goes out per scan. If a condition fails, the scan stays open and the next
    // device event tries again.
    if (!m_scanning || m_reported || !m_device || !m_peripheral || !m_device->advertising || !m_device->reachable)
        return;
    const QBluetoothUuid advertised = KeyboardGatt::uuid(KeyboardGatt::kConfigService);
    // Only the configuration service is advertised, so a filter naming just other services finds
    // nothing; an empty filter accepts the keyboard.
    if (!m_scanFilter.isEmpty() && !m_scanFilter.contains(advertised))
        return;
    m_reported = true;
    emit peripheralDiscovered(m_peripheral, BleAdvertisement{m_device->advertisedName, {advertised}, m_device->rssi});
}

QList<BlePeripheral*> SocketBleCentral::retrievePeripherals(const QStringList& identifiers)
{
    if (m_peripheral && identifiers.contains(m_peripheral->identifier(), Qt::CaseInsensitive))
        return {m_peripheral};
    return {};
}

QList<BlePeripheral*> SocketBleCentral::retrieveConnectedPeripherals(const QList<QBluetoothUuid>& services)
{
    if (!m_device || !m_peripheral)
        return {};
    const bool linked = m_device->clients > 0;
    if (!linked && !m_device->systemConnected)
        return {};
    // The hidden configuration service matters only while the system alone holds the link. With
    // clients 0, systemConnected true and configServiceVisible false, a filter of just that
    // service returns nothing; with clients 1 it can match.
    const bool configVisible = linked || m_device->configServiceVisible;
    for (const auto& service : m_device->services) {
        if (!configVisible && service == KeyboardGatt::uuid(KeyboardGatt::kConfigService))
            continue;
        if (services.isEmpty() || services.contains(service))
            return {m_peripheral};
    }
    return {};
}

void SocketBleCentral::connectPeripheral(BlePeripheral* peripheral)
{
    if (peripheral != m_peripheral || !m_peripheral || m_peripheral->state() == BlePeripheral::State::Connected
        || m_peripheral->state() == BlePeripheral::State::Connecting)
        return;
    if (m_state != State::PoweredOn) {
        // The failure is posted so that it reaches the caller after this call returns; the
        // peripheral's state stays as it was.
        m_scheduler.singleShot(std::chrono::milliseconds(0), [self = QPointer<SocketBleCentral>(this)] {
            if (self && self->m_peripheral)
                emit self->peripheralConnectFailed(self->m_peripheral, QStringLiteral("Bluetooth is not powered on."));
        });
        return;
    }
    m_peripheral->setState(BlePeripheral::State::Connecting);
    send({{"op", "connect"}});
}

void SocketBleCentral::cancelPeripheralConnection(BlePeripheral* peripheral)
{
    if (peripheral != m_peripheral || !m_peripheral || m_peripheral->state() == BlePeripheral::State::Disconnected)
        return;
    // This also cancels an attempt still in Connecting. Disconnected follows with the simulator's
    // event or the loss of the socket.
    m_peripheral->setState(BlePeripheral::State::Disconnecting);
    send({{"op", "cancel"}});
}
