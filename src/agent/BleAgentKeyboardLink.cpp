/*
 * Keeps one Bluetooth LE connection to the keyboard and carries frames over it.
 * connectAutomatically() picks a peripheral, and the signals of the central and the peripheral
 * then lead from connection through service and characteristic discovery to a usable command
 * channel. Incoming values become either a status, which answers the status requests, or a command
 * reply, which goes to m_commands. Failures, time-outs and disconnects meet in drop(), which
 * clears the connection's state before it answers what waits. m_peripheral marks the current
 * attempt or connection, and m_ending one that was cancelled and has yet to report its end.
 */
#include "agent/BleAgentKeyboardLink.h"

#include "agent/AgentFrames.h"
#include "platform/BlePeripheral.h"
#include "platform/BleTransport.h"
#include "platform/KeyboardGatt.h"

#include <QStringList>

#include <utility>

namespace {

const QBluetoothUuid kService = KeyboardGatt::uuid(KeyboardGatt::kConfigService);
const QBluetoothUuid kCommand = KeyboardGatt::uuid(KeyboardGatt::kCommandCharacteristic);
const QBluetoothUuid kNotify = KeyboardGatt::uuid(KeyboardGatt::kNotifyCharacteristic);

const QStringList& namePrefixes()
{
    static const QStringList prefixes{QStringLiteral("Qivlet"), QStringLiteral("nimbo code")};
    return prefixes;
}

}  // namespace

BleAgentKeyboardLink::BleAgentKeyboardLink(BleTransport& transport, Scheduler& scheduler, QObject* parent)
    : AgentKeyboardLink(parent), m_transport(transport), m_scheduler(scheduler), m_commands(scheduler),
      m_reconnect(scheduler),
      m_attemptTimeout(scheduler)
{
}

BleAgentKeyboardLink::~BleAgentKeyboardLink()
{
    // These timers capture this. The command time-outs are cancelled by the destructor of
    // m_commands.
    for (const auto id : m_statusTimeouts)
        m_scheduler.cancel(id);
    // The central and its peripherals go after this object's own members; nothing
    // they signal while going may reach it.
    for (const auto& peripheral : std::as_const(m_followed)) {
        if (peripheral)
            peripheral->disconnect(this);
    }
    if (m_central)
        m_central->disconnect(this);
}

bool BleAgentKeyboardLink::nameMatches(const QString& name)
{
    // Both sides are lowered and only the beginning counts: "NIMBO CODE 2" matches, "My Qivlet"
    // does not.
    const QString lower = name.toLower();
    for (const auto& prefix : namePrefixes()) {
        if (lower.startsWith(prefix.toLower()))
            return true;
    }
    return false;
}

void BleAgentKeyboardLink::start()
{
    // A second call would replace the central and connect everything again.
    if (m_central)
        return;
    m_central = m_transport.createCentral();
    auto* central = m_central.get();
    connect(central, &BleCentral::stateChanged, this, &BleAgentKeyboardLink::onStateChanged);
    connect(central, &BleCentral::peripheralDiscovered, this, &BleAgentKeyboardLink::onDiscovered);
    connect(central, &BleCentral::peripheralConnected, this, &BleAgentKeyboardLink::onConnected);
    connect(central, &BleCentral::peripheralConnectFailed, this, &BleAgentKeyboardLink::onConnectFailed);
    connect(central, &BleCentral::peripheralDisconnected, this,
            [this](BlePeripheral* peripheral, const QString&) { onDisconnected(peripheral); });
}

void BleAgentKeyboardLink::onStateChanged(BleCentral::State state)
{
    // Every other state is left alone: a power-off ends the connection through
    // the disconnect, and the next power-on connects again.
    if (state != BleCentral::State::PoweredOn)
        return;
    log(QStringLiteral("蓝牙就绪"));
    connectAutomatically();
}

void BleAgentKeyboardLink::connectAutomatically()
{
    // The checks run from the strongest reason not to connect to the weakest. Timers, power-on
    // reports and hold() can all call this at any time, so each call must decide afresh from the
    // state it finds.
    if (m_released)
        return;  // the application holds the keyboard
    if (!m_central || m_central->state() != BleCentral::State::PoweredOn)
        return;  // the next power-on report starts again
    if (m_peripheral || m_central->isScanning())
        return;  // an attempt is already under way
    if (m_ending) {
        // A connection cancelled last has not reported its end: a new one on the same
        // peripheral would take that end for its own. Its end starts the next attempt,
        // or the delay does if the end never comes.
        m_connectWhenEnded = true;
        // For example, an attempt times out at 10 s and arms a retry for 12 s. If its end is still
        // missing then, this waits until 14 s at most, and an end at 13 s connects at once.
        // m_ending is cleared before the call, or the call would only come back here and wait
        // again.
        m_reconnect.startSingleShot(kReconnectDelay, [this] {
            m_ending = nullptr;
            connectAutomatically();
        });
        return;
    }
    // An attempt starts now, so a retry still pending from an earlier drop or wait must not start
    // a second one.
    m_connectWhenEnded = false;
    m_reconnect.cancel();

    // Cheapest way first: a known identifier needs no scan. It is empty until a first connection
    // has come through in this process.
    if (!m_lastIdentifier.isEmpty()) {
        const auto known = m_central->retrievePeripherals({m_lastIdentifier});
        if (!known.isEmpty()) {
            log(QStringLiteral("直连已知设备: ") + m_lastIdentifier.left(8) + QStringLiteral("…"));
            connectTo(known.first());
            return;
        }
    }
    // The service alone does not settle it here; the name must match too, as it must for a scanned
    // device.
    for (auto* peripheral : m_central->retrieveConnectedPeripherals({kService})) {
        const QString name = peripheral->name();
        if (!name.isEmpty() && nameMatches(name)) {
            log(QStringLiteral("系统已连接: ") + name);
            connectTo(peripheral);
            return;
        }
    }
    log(QStringLiteral("开始扫描…"));
    m_central->startScan({kService});
}

void BleAgentKeyboardLink::connectTo(BlePeripheral* peripheral)
{
    // Set before the connection is asked for, because the handlers ignore a peripheral that is not
    // m_peripheral.
    m_peripheral = peripheral;
    follow(peripheral);
    // One time-out covers the connection and both discoveries; it is cancelled only when the
    // command characteristic is found or the attempt is dropped.
    m_attemptTimeout.startSingleShot(kConnectTimeout, [this] { onAttemptTimedOut(); });
    m_central->connectPeripheral(peripheral);
}

void BleAgentKeyboardLink::follow(BlePeripheral* peripheral)
{
    // The same peripheral can come back on a later attempt, and connecting its signals again would
    // handle every value twice. The connections outlast an attempt, which is why each handler
    // compares its peripheral with m_peripheral.
    if (m_followed.contains(peripheral))
        return;
    m_followed.append(peripheral);
    connect(peripheral, &BlePeripheral::servicesDiscovered, this,
            [this, peripheral](const QString&) { onServicesDiscovered(peripheral); });
    connect(peripheral, &BlePeripheral::characteristicsDiscovered, this,
            [this, peripheral](const BleGattService& service, const QString&) {
                onCharacteristicsDiscovered(peripheral, service);
            });
    connect(peripheral, &BlePeripheral::valueUpdated, this,
            [this, peripheral](const BleCharacteristic& characteristic, const QByteArray& value, const QString&) {
                onValueUpdated(peripheral, characteristic, value);
            });
}

void BleAgentKeyboardLink::onDiscovered(BlePeripheral* peripheral, const BleAdvertisement& advertisement)
{
    // The first match wins; further discoveries are ignored while an attempt or connection exists.
    if (m_peripheral)
        return;
    // The advertised name stands in when the peripheral itself has none yet.
    const QString name = peripheral->name().isEmpty() ? advertisement.localName : peripheral->name();
    if (!nameMatches(name))
        return;
    m_central->stopScan();
    log(QStringLiteral("发现: ") + name);
    connectTo(peripheral);
}

void BleAgentKeyboardLink::onConnected(BlePeripheral* peripheral)
{
    if (peripheral != m_peripheral) {
        // An attempt given up meanwhile came through after all.
        cancel(peripheral);
        return;
    }
    // Remembered only once a connection came through, so a device that merely matched by name is
    // not tried directly next time.
    m_lastIdentifier = peripheral->identifier();
    const QString name = peripheral->name();
    log(QStringLiteral("已连接: ") + (name.isEmpty() ? QStringLiteral("?") : name));
    peripheral->discoverServices({kService});
}

void BleAgentKeyboardLink::onConnectFailed(BlePeripheral* peripheral, const QString& error)
{
    if (peripheral != m_peripheral)
        return;
    dropAndReconnect(error.isEmpty() ? QStringLiteral("连接失败，2s 后重连")
                                     : QStringLiteral("连接失败（%1），2s 后重连").arg(error));
}

void BleAgentKeyboardLink::onAttemptTimedOut()
{
    if (!m_peripheral || isConnected())
        return;
    // Kept in a local because dropping sets m_peripheral to null. The drop comes before the
    // cancel, so the end that follows finds m_ending and is not taken for a second loss of the
    // current connection.
    BlePeripheral* peripheral = m_peripheral;
    dropAndReconnect(QStringLiteral("连接 %1s 未就绪，已取消，2s 后重连")
                         .arg(std::chrono::duration_cast<std::chrono::seconds>(kConnectTimeout).count()));
    cancel(peripheral);
}

void BleAgentKeyboardLink::cancel(BlePeripheral* peripheral)
{
    // A peripheral already disconnected reports no end.
    m_ending = peripheral->state() == BlePeripheral::State::Disconnected ? nullptr : peripheral;
    m_central->cancelPeripheralConnection(peripheral);
}

void BleAgentKeyboardLink::onDisconnected(BlePeripheral* peripheral)
{
    // This test comes first, since an awaited end must not drop anything. If no attempt was held
    // back for it, only m_ending is cleared and a retry timer already running keeps its time.
    if (peripheral == m_ending) {
        // The end of the connection cancelled last, never of the current one.
        m_ending = nullptr;
        if (std::exchange(m_connectWhenEnded, false)) {
            m_reconnect.cancel();
            connectAutomatically();
        }
        return;
    }
    if (!m_peripheral || peripheral != m_peripheral)
        return;
    dropAndReconnect(QStringLiteral("已断开，2s 后重连"));
}

void BleAgentKeyboardLink::drop()
{
    // The whole state is cleared before a completion runs. One that asks again at once then sees
    // isConnected() as false and gets none, instead of joining the requests of a connection that
    // is gone.
    m_attemptTimeout.cancel();
    m_commandChar.reset();
    m_notifyChar.reset();
    m_peripheral = nullptr;
    m_lastStatus.reset();
    answerAll(std::nullopt);
    m_commands.answerAll();
}

void BleAgentKeyboardLink::dropAndReconnect(const QString& reason)
{
    drop();
    log(reason);
    // Armed after the drop. Should a completion have released the link meanwhile,
    // connectAutomatically() sees m_released and does nothing.
    m_reconnect.startSingleShot(kReconnectDelay, [this] { connectAutomatically(); });
}

void BleAgentKeyboardLink::release()
{
    if (m_released)
        return;
    // Set before drop() answers the waiting requests, so their completions already see the link as
    // released.
    m_released = true;
    m_reconnect.cancel();
    // Otherwise the end of the connection cancelled last would still call for a new attempt.
    m_connectWhenEnded = false;
    if (m_central && m_central->isScanning())
        m_central->stopScan();
    // Kept for the cancel below, as drop() clears m_peripheral.
    BlePeripheral* const peripheral = m_peripheral;
    drop();
    if (peripheral && m_central)
        cancel(peripheral);
    log(QStringLiteral("已把键盘交给 Qivlet Studio，暂不连接"));
}

void BleAgentKeyboardLink::hold()
{
    if (!m_released)
        return;
    m_released = false;
    log(QStringLiteral("Qivlet Studio 已交回键盘，重新连接"));
    // Right after release() the cancelled connection may still be ending; the new attempt then
    // waits for that end, or for the delay.
    connectAutomatically();
}

void BleAgentKeyboardLink::onServicesDiscovered(BlePeripheral* peripheral)
{
    if (peripheral != m_peripheral)
        return;
    // Characteristics are asked for only once the service is really listed, and only the two the
    // link uses.
    for (const auto& service : peripheral->services()) {
        if (service.uuid == kService) {
            peripheral->discoverCharacteristics(kService, {kCommand, kNotify});
            return;
        }
    }
    // Without the keyboard's service the attempt runs into its time-out.
}

void BleAgentKeyboardLink::onCharacteristicsDiscovered(BlePeripheral* peripheral, const BleGattService& service)
{
    if (peripheral != m_peripheral || service.uuid != kService)
        return;
    for (const auto& characteristic : service.characteristics) {
        // The characteristics are copied into the link; having the command one is what makes
        // isConnected() true.
        if (characteristic.uuid == kCommand) {
            m_commandChar = characteristic;
            log(QStringLiteral("命令通道就绪"));
        } else if (characteristic.uuid == kNotify) {
            m_notifyChar = characteristic;
            peripheral->setNotifyValue(characteristic, true);
            log(QStringLiteral("通知通道已订阅"));
        }
    }
    // The command characteristic alone stops the time-out; the query and ready() below need the
    // notify one as well.
    if (isConnected())
        m_attemptTimeout.cancel();
    // The first status query fills the caches as soon as the keyboard answers.
    if (m_commandChar && m_notifyChar) {
        // Sent without a waiter: its answer reaches m_lastStatus and statusReceived through
        // onValueUpdated().
        write(AgentFrames::statusQuery());
        emit ready();
    }
}

void BleAgentKeyboardLink::onValueUpdated(BlePeripheral* peripheral, const BleCharacteristic& characteristic,
                                          const QByteArray& value)
{
    if (peripheral != m_peripheral || (characteristic.uuid != kCommand && characteristic.uuid != kNotify))
        return;
    // The status form is tried first; whatever does not parse as one is offered to the waiting
    // commands, and ignored if none matches.
    const auto status = AgentFrames::parseDeviceStatus(value);
    if (!status) {
        m_commands.answer(value);
        return;
    }
    // Stored before the signal, so a receiver that calls lastStatus() gets this frame. The waiters
    // are answered from the local copy, whatever a receiver did to the link.
    m_lastStatus = status;
    emit statusReceived(*status);
    answerAll(status);
}

void BleAgentKeyboardLink::write(const QByteArray& frame)
{
    if (!isConnected())
        return;
    // The faster unacknowledged write is used whenever the characteristic offers it. When not
    // connected the frame is dropped silently, so callers with a completion check first.
    const auto type = (m_commandChar->properties & BleCharacteristic::WriteWithoutResponse)
                          ? BlePeripheral::WriteType::WithoutResponse
                          : BlePeripheral::WriteType::WithResponse;
    m_peripheral->writeValue(*m_commandChar, frame, type);
}

void BleAgentKeyboardLink::writeLightState(quint8 state) { write(AgentFrames::lightState(state)); }

void BleAgentKeyboardLink::writeCommand(const QByteArray& frame, std::chrono::milliseconds timeout, CommandCompletion completion)
{
    if (!isConnected()) {
        completion(std::nullopt);
        return;
    }
    // The waiter is registered before the write, so even an immediate reply finds it. On false the
    // completion has already been called and nothing is written.
    if (m_commands.wait(frame, timeout, std::move(completion)))
        write(frame);
}

void BleAgentKeyboardLink::requestStatus(std::chrono::milliseconds timeout, StatusCompletion completion)
{
    if (!isConnected()) {
        completion(std::nullopt);
        return;
    }
    write(AgentFrames::statusQuery());
    m_waiters.push_back(std::move(completion));
    // The callback must erase its own id, which exists only after singleShot() returns; the shared
    // value carries it in.
    auto id = std::make_shared<Scheduler::TimerId>(0);
    *id = m_scheduler.singleShot(timeout, [this, id] {
        m_statusTimeouts.erase(*id);
        // A status frame or a disconnect may have answered everybody already.
        if (m_waiters.empty())
            return;
        // With two requests at 0 and 300 ms, both allowed 1000 ms, the first timer answers both at
        // 1000 ms and the second finds nobody at 1300 ms.
        answerAll(timeoutAnswer(m_lastStatus));
    });
    m_statusTimeouts.insert(*id);
}

void BleAgentKeyboardLink::answerAll(const std::optional<AgentDeviceStatus>& status)
{
    // Moved out first, because a completion may request a status again and so append to m_waiters
    // during the loop; such a request waits for the next answer. The clear() is needed because a
    // moved-from vector has no guaranteed content.
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto& waiter : waiters)
        waiter(status);
}
