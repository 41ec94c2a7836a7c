/*
 * Keeps the Bluetooth link to one keyboard and carries the traffic over it. Central events lead
 * from finding a device through connecting and discovery to the first status query, while timers
 * retry, poll and end scans. Inbound frames pass through handleNotification to
 * parseProtocolResponse, which publishes state and completes waiters. Outbound work has three
 * layers: writeCommand just sends, sendCommandAwaitingResponse adds a reply and a time-out, and
 * enqueueKeyboardJob queues work of several steps. A disconnect clears the characteristics, so a
 * queued job checks for the channel again when its turn comes.
 */
#include "keyboard/QivletBLEManager.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "keyboard/BLEConnectionStatus.h"
#include "keyboard/FrameHexText.h"
#include "keyboard/KeyboardJob.h"
#include "keyboard/MagneticModuleStateStore.h"
#include "keyboard/OceanLightConfigStore.h"
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletResponseParser.h"
#include "platform/BleGattService.h"
#include "platform/BleTransport.h"
#include "platform/KeyboardGatt.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

using namespace KeyboardGatt;

QString nameOrQuestionMark(const BlePeripheral* peripheral)
{
    const QString name = peripheral->name();
    return name.isEmpty() ? QStringLiteral("?") : name;
}

QString errorOr(const QString& error, const QString& fallback)
{
    return error.isEmpty() ? fallback : error;
}

}  // namespace

// Ends one hold of the status query when the last copy of its token goes.
struct QivletBLEManager::StatusQueryRelease {
    // A token may outlive the manager; the QPointer is then null and there is no count left to
    // lower.
    QPointer<QivletBLEManager> link;
    ~StatusQueryRelease()
    {
        if (link)
            --link->m_statusQueryHolds;
    }
};

const QStringList& QivletBLEManager::deviceNamePrefixes()
{
    static const QStringList prefixes{QStringLiteral("Qivlet"), QStringLiteral("nimbo code")};
    return prefixes;
}

// Both sides are put in lower case and anything may follow the prefix, so "QIVLET-01" and "Nimbo
// Code 2" both match.
bool QivletBLEManager::isKeyboardName(const QString& name)
{
    const QString lower = name.toLower();
    return std::any_of(deviceNamePrefixes().begin(), deviceNamePrefixes().end(),
                       [&lower](const QString& prefix) { return lower.startsWith(prefix.toLower()); });
}

// The stored settings are read before the central is created, so its first state change already
// finds the suppress flag and the paired identifier in place. They are assigned directly, without
// signals, because no listener can be connected yet.
QivletBLEManager::QivletBLEManager(BleTransport& transport, Options options, QObject* parent)
    : QObject(parent),
      m_transport(transport),
      m_scheduler(options.scheduler ? *options.scheduler : Scheduler::standard()),
      m_defaults(options.defaults ? *options.defaults : UserDefaults::standard()),
      m_notifications(options.notifications ? *options.notifications : NotificationCenter::defaultCenter()),
      m_log(m_scheduler.clock(), options.logFilePath, std::move(options.systemLog)),
      m_bleConnectionStatus(BLEConnectionStatus::notConnected()),
      m_rssiTimer(m_scheduler),
      m_autoReconnectTimer(m_scheduler),
      m_statusPollTimer(m_scheduler),
      m_scanTimeoutTimer(m_scheduler),
      m_connectRetryTimer(m_scheduler),
      m_disconnectRetryTimer(m_scheduler)
{
    // Absent, or any value that is not the application's own, leaves the keyboard to the daemon.
    const std::optional<QString> owner = m_defaults.string(QString::fromLatin1(bluetoothOwnerKey));
    m_suppressAutomaticConnection = !owner || *owner == QLatin1String("agentDaemon");
    m_pairedIdentifier = m_defaults.string(QString::fromLatin1(pairedKeyboardKey));
    // An empty stored text counts as no paired keyboard; left in place it would match a peripheral
    // whose identifier is empty.
    if (m_pairedIdentifier && m_pairedIdentifier->isEmpty())
        m_pairedIdentifier.reset();
    m_magneticModuleState = MagneticModuleStateStore(m_defaults).load();
    m_oceanLightConfig = OceanLightConfigStore(m_defaults).load();

    // Only an application already allowed to use Bluetooth gets its central now, so
    // that starting the program never prompts.
    if (m_transport.authorization() == BleTransport::Authorization::AllowedAlways)
        createCentral();
    refreshBluetoothAuthorization();
    // Started even without a central: onReconnectTick does nothing until one exists and is powered
    // on.
    startReconnectTimer();
    m_liveState = std::make_unique<QivletLiveState>(*this, m_scheduler);

    // A name read (or renamed) is kept; one another copy keeps shows here while this
    // link has read none.
    const QString nameKey = QString::fromLatin1(keptKeyboardNameKey);
    // The comparison keeps a name that is already stored from being written again.
    connect(this, &QivletBLEManager::deviceNameChanged, this, [this, nameKey] {
        if (m_deviceName && m_defaults.string(nameKey) != m_deviceName)
            m_defaults.setString(nameKey, *m_deviceName);
    });
    // knownDeviceName falls back to the stored name while m_deviceName is empty, so in that state
    // a change in the store changes what views show.
    connect(&m_defaults, &UserDefaults::changed, this, [this, nameKey](const QString& key) {
        if (key == nameKey && !m_deviceName)
            emit deviceNameChanged();
    });
}

std::optional<QString> QivletBLEManager::knownDeviceName() const
{
    // A disconnect does not clear m_deviceName, so the last name goes on showing. The stored name
    // is used while this link holds none, and an empty stored text counts as none.
    if (m_deviceName)
        return m_deviceName;
    const std::optional<QString> kept = m_defaults.string(QString::fromLatin1(keptKeyboardNameKey));
    return kept && !kept->isEmpty() ? kept : std::nullopt;
}

QivletBLEManager::QivletBLEManager(BleTransport& transport, QObject* parent)
    : QivletBLEManager(transport, Options(), parent)
{
}

QivletBLEManager::~QivletBLEManager()
{
    // The central owns its peripherals; leave them before it goes.
    if (m_peripheral)
        QObject::disconnect(m_peripheral, nullptr, this, nullptr);
    m_peripheral = nullptr;
    // Cut before the members are destroyed, so events raised while the central goes down do not
    // reach a half-destroyed manager.
    if (m_central)
        QObject::disconnect(m_central.get(), nullptr, this, nullptr);
}

// Assigns m_central without looking at an earlier one, so it is called only while there is none:
// from the constructor and from ensureCentral.
void QivletBLEManager::createCentral()
{
    m_central = m_transport.createCentral();
    auto* central = m_central.get();
    connect(central, &BleCentral::stateChanged, this, &QivletBLEManager::onCentralStateChanged);
    connect(central, &BleCentral::peripheralDiscovered, this, &QivletBLEManager::onPeripheralDiscovered);
    connect(central, &BleCentral::peripheralConnected, this, &QivletBLEManager::onPeripheralConnected);
    connect(central, &BleCentral::peripheralConnectFailed, this, &QivletBLEManager::onPeripheralConnectFailed);
    connect(central, &BleCentral::peripheralDisconnected, this, &QivletBLEManager::onPeripheralDisconnected);
}

void QivletBLEManager::setMagneticModuleState(const MagneticModuleState& state)
{
    publish(m_magneticModuleState, state, &QivletBLEManager::magneticModuleStateChanged);
}

void QivletBLEManager::setOceanLightConfig(const OceanLightConfig& config)
{
    publish(m_oceanLightConfig, config, &QivletBLEManager::oceanLightConfigChanged);
}

void QivletBLEManager::setSuppressAutomaticConnection(bool suppress)
{
    publish(m_suppressAutomaticConnection, suppress, &QivletBLEManager::suppressAutomaticConnectionChanged);
}

void QivletBLEManager::setHeldByAnotherCopy(bool held)
{
    const bool changed = held != m_heldByAnotherCopy;
    m_heldByAnotherCopy = held;
    // Set on every call while held, not just on a change, so the diagnostic comes back if another
    // one replaced it in between.
    if (held)
        setDiagnostic(LinkDiagnostic::heldByAnotherCopy);
    if (!changed)
        return;
    // Nothing is looked for that this copy may not connect to; it waits for the claim.
    if (held) {
        // Ends the pending retries only; a connection that already exists is not closed here.
        m_autoReconnectTimer.cancel();
        m_connectRetryTimer.cancel();
        m_disconnectRetryTimer.cancel();
        appendLog(QStringLiteral("键盘不归本窗口连接：不再寻找设备，等它归本窗口后再连接"));
    } else {
        appendLog(QStringLiteral("键盘可以由本窗口连接了：恢复寻找设备"));
        if (!m_isConnected)
            startReconnectTimer();
    }
}

// --- Authorisation and connection ----------------------------------------------------

void QivletBLEManager::refreshBluetoothAuthorization()
{
    const auto authorization = m_transport.authorization();
    // A permission that has not been asked for yet counts as granted; only a restriction or a
    // refusal leads to the permission status below.
    const bool granted = authorization != BleTransport::Authorization::Restricted
        && authorization != BleTransport::Authorization::Denied;
    publish(m_bluetoothPermissionGranted, granted, &QivletBLEManager::bluetoothPermissionGrantedChanged);
    // Without a central the power flag is false, but the powered-off status is not set, since
    // nothing is known about the adapter yet.
    publish(m_bluetoothPoweredOn, m_central && m_central->state() == BleCentral::State::PoweredOn,
            &QivletBLEManager::bluetoothPoweredOnChanged);
    if (!granted)
        setStatus(BLEConnectionStatus::permissionDenied());
    else if (m_central && m_central->state() == BleCentral::State::PoweredOff)
        setStatus(BLEConnectionStatus::poweredOff());
}

void QivletBLEManager::ensureCentral()
{
    if (!m_central)
        createCentral();
}

// The flag must be cleared before connectAutomatically, which would otherwise stop at
// ownedByAgent. If a new central is not powered on yet, the attempt ends there and
// onCentralStateChanged repeats it at power-on, with the flag still cleared.
void QivletBLEManager::userInitiatedConnect()
{
    ensureCentral();
    setSuppressAutomaticConnection(false);
    connectAutomatically();
}

// Tries three routes in order: the last connected identifier, a keyboard the system already holds,
// then a scan. A route that finds a device returns, so one call starts one attempt. The two guards
// come first because they decide whether this copy may connect at all.
void QivletBLEManager::connectAutomatically()
{
    if (m_heldByAnotherCopy) {
        setDiagnostic(LinkDiagnostic::heldByAnotherCopy);
        return;
    }
    if (m_suppressAutomaticConnection) {
        setDiagnostic(LinkDiagnostic::ownedByAgent);
        return;
    }
    if (!m_central || m_central->state() != BleCentral::State::PoweredOn) {
        // The power-on state change connects once the central is ready.
        if (m_central && m_central->state() == BleCentral::State::Unauthorized)
            setDiagnostic(LinkDiagnostic::bluetoothUnauthorized);
        else if (m_central && m_central->state() == BleCentral::State::PoweredOff)
            setDiagnostic(LinkDiagnostic::bluetoothOff);
        return;
    }

    // Set by a successful connection and not restored from the store, unlike m_pairedIdentifier,
    // so the first attempt of a run goes on to the other routes.
    if (m_lastPeripheralUUID) {
        const QList<BlePeripheral*> known = m_central->retrievePeripherals({*m_lastPeripheralUUID});
        if (!known.isEmpty()) {
            BlePeripheral* peripheral = known.first();
            const QString name = peripheral->name();
            appendLog(QStringLiteral("用已知 UUID 直连: ") + (name.isEmpty() ? *m_lastPeripheralUUID : name));
            connectPeripheral(peripheral);
            setDiagnostic(LinkDiagnostic::connecting);
            return;
        }
    }

    if (BlePeripheral* held = systemConnectedKeyboard()) {
        // Both cases connect in the same way; they differ in the log line and the diagnostic.
        if (!configServiceVisible(held)) {
            appendLog(QStringLiteral("设备已被系统/语音链路连接但未广播配置服务，主动接管 0x7340: ") + nameOrQuestionMark(held));
            setDiagnostic(LinkDiagnostic::systemConnectedNoConfigLink);
        } else {
            appendLog(QStringLiteral("发现系统已连接设备: ") + nameOrQuestionMark(held));
            setDiagnostic(LinkDiagnostic::connecting);
        }
        connectPeripheral(held);
        return;
    }

    startScan();
}

// Asks for four services, not just the configuration one, because the system may hold the keyboard
// as a plain input device. Other devices offer these common services too, hence the identity check
// on each result. Needs m_central; both callers have a powered-on or scanning central by then.
BlePeripheral* QivletBLEManager::systemConnectedKeyboard() const
{
    const QList<BlePeripheral*> held = m_central->retrieveConnectedPeripherals(
        {uuid(kConfigService), uuid(kDeviceInfoService), uuid(kBatteryService), uuid(kHidService)});
    for (BlePeripheral* peripheral : held) {
        if (isKeyboard(peripheral, peripheral->name()))
            return peripheral;
    }
    return nullptr;
}

// The name is a parameter of its own because a discovery report may carry it in the advertisement
// while the peripheral has none yet.
bool QivletBLEManager::isKeyboard(const BlePeripheral* peripheral, const QString& name) const
{
    // A renamed keyboard is still the one this computer connected last.
    if (m_pairedIdentifier && peripheral->identifier().compare(*m_pairedIdentifier, Qt::CaseInsensitive) == 0)
        return true;
    return !name.isEmpty() && isKeyboardName(name);
}

// Compares identifiers and not pointers, so the result does not depend on both lookups returning
// the same object.
bool QivletBLEManager::configServiceVisible(const BlePeripheral* peripheral) const
{
    const QList<BlePeripheral*> withConfig = m_central->retrieveConnectedPeripherals({uuid(kConfigService)});
    return std::any_of(withConfig.begin(), withConfig.end(), [peripheral](const BlePeripheral* p) {
        return p->identifier() == peripheral->identifier();
    });
}

// Makes this the one peripheral whose events count. The old one is disconnected from the handlers
// first, so its late events go nowhere. Adopting the current one again returns early, which avoids
// doubled signal connections, and null just lets go.
void QivletBLEManager::adoptPeripheral(BlePeripheral* peripheral)
{
    if (m_peripheral == peripheral)
        return;
    if (m_peripheral)
        QObject::disconnect(m_peripheral, nullptr, this, nullptr);
    m_peripheral = peripheral;
    if (!peripheral)
        return;
    connect(peripheral, &BlePeripheral::servicesDiscovered, this, [this] { onServicesDiscovered(); });
    connect(peripheral, &BlePeripheral::characteristicsDiscovered, this,
            [this](const BleGattService& service, const QString&) { onCharacteristicsDiscovered(service); });
    connect(peripheral, &BlePeripheral::valueUpdated, this,
            [this](const BleCharacteristic& characteristic, const QByteArray& value, const QString& error) {
                // A failed read carries no value.
                if (value.isEmpty() && !error.isEmpty())
                    return;
                handleNotification(characteristic.uuid, value);
            });
    connect(peripheral, &BlePeripheral::valueWritten, this, &QivletBLEManager::onValueWritten);
    connect(peripheral, &BlePeripheral::rssiRead, this, [this](int rssi, const QString&) {
        publish(m_signalStrength, rssi, &QivletBLEManager::signalStrengthChanged);
    });
}

// Adopts before asking for the connection: the connected, failed and disconnected handlers compare
// with m_peripheral and would take the answer for a stranger's. The connecting status also keeps
// onReconnectTick from starting a second attempt.
void QivletBLEManager::connectPeripheral(BlePeripheral* peripheral)
{
    adoptPeripheral(peripheral);
    m_central->connectPeripheral(peripheral);
    setStatus(BLEConnectionStatus::connecting());
}

void QivletBLEManager::disconnect()
{
    if (!m_peripheral || !m_central)
        return;
    // Only asks for the end; the state is cleared in onPeripheralDisconnected once the central
    // reports it.
    m_central->cancelPeripheralConnection(m_peripheral);
    appendLog(QStringLiteral("用户主动断开"));
}

void QivletBLEManager::startScan()
{
    if (!m_central || m_central->state() != BleCentral::State::PoweredOn)
        return;
    // Set before the scan starts, since onPeripheralDiscovered drops reports that come while this
    // is false.
    publish(m_isScanning, true, &QivletBLEManager::isScanningChanged);
    setStatus(BLEConnectionStatus::scanning());
    setDiagnostic(LinkDiagnostic::scanning);
    appendLog(QStringLiteral("开始扫描 Qivlet 设备…"));
    m_central->startScan({uuid(kConfigService)});
    // Each scan has its own time-out; a newer scan replaces it, so an earlier
    // scan's time-out never cuts a later scan short.
    m_scanTimeoutTimer.startSingleShot(scanTimeout, [this] { endScanOnTimeout(); });
}

void QivletBLEManager::endScanOnTimeout()
{
    if (!m_isScanning)
        return;
    m_central->stopScan();
    publish(m_isScanning, false, &QivletBLEManager::isScanningChanged);
    setStatus(BLEConnectionStatus::waitingForDevice());
    // This second look only chooses the diagnostic; connecting is left to a later reconnect tick.
    if (systemConnectedKeyboard()) {
        setDiagnostic(LinkDiagnostic::systemConnectedNoConfigLink);
        appendLog(QStringLiteral("扫描超时：检测到设备已被系统/语音链路连接，但配置链路 0x7340 未建立"));
    } else {
        setDiagnostic(LinkDiagnostic::noDeviceFound);
        appendLog(QStringLiteral("扫描超时，继续后台轮询设备"));
    }
}

void QivletBLEManager::startReconnectTimer()
{
    if (m_heldByAnotherCopy)
        return;
    m_autoReconnectTimer.startRepeating(reconnectInterval, [this] { onReconnectTick(); });
}

void QivletBLEManager::onReconnectTick()
{
    // A tick does nothing while connected, scanning or connecting, so an attempt in progress is
    // not started over.
    if (!m_central || m_central->state() != BleCentral::State::PoweredOn || m_isConnected || m_isScanning
        || m_bleConnectionStatus == BLEConnectionStatus::connecting())
        return;
    appendLog(QStringLiteral("后台轮询中，尝试寻找设备…"));
    connectAutomatically();
}

void QivletBLEManager::onStatusTick()
{
    if (!isStatusQueryAllowed())
        return;
    appendLog(QStringLiteral("查询设备状态…"));
    // Sent without a waiter: parseProtocolResponse publishes the answer like any other status
    // frame.
    writeCommand(QivletCommand::queryDeviceStatus());
}

// A status frame answers whichever waiter stands for the status query, so a poll sent just before
// a job's own query could answer it with an older state. The holds also cover the gaps between a
// job's commands, when no waiter is open.
bool QivletBLEManager::isStatusQueryAllowed() const
{
    return m_isConnected && !m_isUploadingOLED && m_responseWaiters.isEmpty() && m_statusQueryHolds == 0;
}

// Holds are counted, so overlapping ones may end in any order: with two tokens out, polling
// resumes after both are gone. The caller must keep the token, because dropping the return value
// ends the hold at once.
QivletBLEManager::StatusQueryHold QivletBLEManager::holdStatusQuery()
{
    ++m_statusQueryHolds;
    auto hold = std::make_shared<StatusQueryRelease>();
    hold->link = this;
    return hold;
}

void QivletBLEManager::setUploadingOLED(bool uploading)
{
    publish(m_isUploadingOLED, uploading, &QivletBLEManager::isUploadingOLEDChanged);
}

// --- Central events ------------------------------------------------------------------

void QivletBLEManager::onCentralStateChanged(BleCentral::State state)
{
    // Done first, so the permission and power flags are current before the status, the diagnostic
    // or a connection attempt follows.
    refreshBluetoothAuthorization();
    switch (state) {
    case BleCentral::State::Unauthorized:
        appendLog(QStringLiteral("蓝牙权限未开启"), true);
        setStatus(BLEConnectionStatus::permissionDenied());
        setDiagnostic(LinkDiagnostic::bluetoothUnauthorized);
        break;
    case BleCentral::State::PoweredOff:
        appendLog(QStringLiteral("蓝牙已关闭"), true);
        setStatus(BLEConnectionStatus::poweredOff());
        setDiagnostic(LinkDiagnostic::bluetoothOff);
        break;
    case BleCentral::State::PoweredOn:
        appendLog(QStringLiteral("蓝牙已开启"));
        // Also picks up attempts that connectAutomatically gave up because the central was not
        // ready.
        connectAutomatically();
        break;
    default:
        break;
    }
}

void QivletBLEManager::onPeripheralDiscovered(BlePeripheral* peripheral, const BleAdvertisement& advertisement)
{
    QString name = peripheral->name();
    if (name.isEmpty())
        name = advertisement.localName;
    if (!isKeyboard(peripheral, name))
        return;
    // A report that arrives after its scan ended (the keyboard was found or the
    // scan timed out) starts nothing.
    if (!m_isScanning)
        return;
    appendLog(QStringLiteral("发现设备: %1 RSSI=%2").arg(name.isEmpty() ? peripheral->identifier() : name).arg(advertisement.rssi));
    // With m_isScanning false, later reports from the same scan are dropped, so only the first
    // matching keyboard is connected.
    m_central->stopScan();
    m_scanTimeoutTimer.cancel();
    publish(m_isScanning, false, &QivletBLEManager::isScanningChanged);
    connectPeripheral(peripheral);
}

void QivletBLEManager::onPeripheralConnected(BlePeripheral* peripheral)
{
    if (peripheral != m_peripheral) {
        // A connection this link no longer wants.
        m_central->cancelPeripheralConnection(peripheral);
        return;
    }
    const QString name = peripheral->name();
    publish(m_isConnected, true, &QivletBLEManager::isConnectedChanged);
    publish(m_deviceName, name.isEmpty() ? std::nullopt : std::optional<QString>(name),
            &QivletBLEManager::deviceNameChanged);
    publish(m_bleDeviceUUID, peripheral->identifier(), &QivletBLEManager::bleDeviceUUIDChanged);
    m_lastPeripheralUUID = peripheral->identifier();
    // Stored as well as kept in memory, so that isKeyboard recognises this keyboard in the next
    // run even under a new name. An unchanged identifier is not written again.
    if (m_pairedIdentifier != peripheral->identifier()) {
        m_pairedIdentifier = peripheral->identifier();
        m_defaults.setString(QString::fromLatin1(pairedKeyboardKey), *m_pairedIdentifier);
    }

    setStatus(BLEConnectionStatus::connected());
    setDiagnostic(LinkDiagnostic::connected);
    appendLog(QStringLiteral("已连接: %1 UUID=%2").arg(nameOrQuestionMark(peripheral), peripheral->identifier()));

    // The search is over; onPeripheralDisconnected starts it again.
    m_autoReconnectTimer.cancel();
    m_connectRetryTimer.cancel();
    m_disconnectRetryTimer.cancel();

    // The HID service is not asked for: it serves only to find a keyboard the system holds.
    // Answers come in onServicesDiscovered.
    peripheral->discoverServices({uuid(kConfigService), uuid(kBatteryService), uuid(kDeviceInfoService)});
    peripheral->readRssi();
    m_rssiTimer.startRepeating(rssiInterval, [this] {
        if (m_peripheral)
            m_peripheral->readRssi();
    });
    m_statusPollTimer.startRepeating(statusInterval, [this] { onStatusTick(); });
}

void QivletBLEManager::onPeripheralConnectFailed(BlePeripheral* peripheral, const QString& error)
{
    if (peripheral != m_peripheral)
        return;
    // Replaces the connecting status, which would make every later reconnect tick return early.
    setStatus(BLEConnectionStatus::connectFailed());
    appendLog(QStringLiteral("连接失败: ") + errorOr(error, QStringLiteral("未知")), true);
    startReconnectTimer();
    // One extra attempt beside the repeating timer. The connection is checked when it fires, since
    // the repeating timer may have got there first.
    m_connectRetryTimer.startSingleShot(retryAfterConnectFailure, [this] {
        if (!m_isConnected)
            connectAutomatically();
    });
}

// Takes down what belonged to this connection, then goes back to searching. Characteristics, ready
// flags and the peripheral are cleared before connectionLost goes out, so a listener that asks for
// a channel at that point finds none.
void QivletBLEManager::onPeripheralDisconnected(BlePeripheral* peripheral, const QString& error)
{
    if (peripheral != m_peripheral)
        return;
    publish(m_isConnected, false, &QivletBLEManager::isConnectedChanged);
    setStatus(BLEConnectionStatus::disconnected());

    m_dataChar.reset();
    m_commandChar.reset();
    m_notifyChar.reset();
    m_batteryLevelChar.reset();
    publish(m_dataCharReady, false, &QivletBLEManager::dataCharReadyChanged);
    publish(m_commandCharReady, false, &QivletBLEManager::commandCharReadyChanged);
    publish(m_notifyCharReady, false, &QivletBLEManager::notifyCharReadyChanged);
    // From here the old device's events have no receiver, and writes are refused for lack of a
    // peripheral.
    adoptPeripheral(nullptr);
    // Lets the next connection run its first queries again.
    m_didQueryAfterConnect = false;
    // No reply can settle an open rename any more; the name shown stays until the next connection
    // publishes the device's own.
    m_nameBeforeRename.reset();

    m_rssiTimer.cancel();
    m_statusPollTimer.cancel();
    startReconnectTimer();
    appendLog(QStringLiteral("已断开: ") + errorOr(error, QStringLiteral("正常")));
    if (!m_keyboardPictureStates.isEmpty()) {
        m_keyboardPictureStates.clear();
        emit keyboardPictureStatesChanged();
    }
    // Waiting confirmed commands and piece acknowledgements end by their own time-outs.
    emit connectionLost();

    m_disconnectRetryTimer.startSingleShot(retryAfterDisconnect, [this] {
        if (m_isConnected || m_heldByAnotherCopy)
            return;
        appendLog(QStringLiteral("尝试自动重连…"));
        connectAutomatically();
    });
}

// --- Peripheral events ---------------------------------------------------------------

void QivletBLEManager::onServicesDiscovered()
{
    // Errors are not examined: whatever was discovered is used.
    for (const BleGattService& service : m_peripheral->services()) {
        appendLog(QStringLiteral("发现服务: ") + uuidText(service.uuid));
        // Only the characteristics used here are asked for. The answers come service by service,
        // so onCharacteristicsDiscovered has to work with a part of them at a time.
        if (service.uuid == uuid(kConfigService))
            m_peripheral->discoverCharacteristics(service.uuid,
                                                  {uuid(kDataCharacteristic), uuid(kInfoCharacteristic),
                                                   uuid(kCommandCharacteristic), uuid(kNotifyCharacteristic)});
        else if (service.uuid == uuid(kBatteryService))
            m_peripheral->discoverCharacteristics(service.uuid, {uuid(kBatteryLevelCharacteristic)});
        else if (service.uuid == uuid(kDeviceInfoService))
            m_peripheral->discoverCharacteristics(
                service.uuid, {uuid(kFirmwareRevisionCharacteristic), uuid(kModelNumberCharacteristic)});
    }
}

void QivletBLEManager::onCharacteristicsDiscovered(const BleGattService& service)
{
    for (const BleCharacteristic& characteristic : service.characteristics) {
        const QBluetoothUuid& id = characteristic.uuid;
        if (id == uuid(kDataCharacteristic)) {
            m_dataChar = characteristic;
            publish(m_dataCharReady, true, &QivletBLEManager::dataCharReadyChanged);
            // Replies may come on this characteristic as well as on the notify one;
            // handleNotification parses both alike.
            m_peripheral->setNotifyValue(characteristic, true);
            appendLog(QStringLiteral("数据特征(0x7341) 已订阅通知"));
        } else if (id == uuid(kCommandCharacteristic)) {
            m_commandChar = characteristic;
            publish(m_commandCharReady, true, &QivletBLEManager::commandCharReadyChanged);
            appendLog(QStringLiteral("命令特征(0x7343) 就绪"));
        } else if (id == uuid(kNotifyCharacteristic)) {
            m_notifyChar = characteristic;
            publish(m_notifyCharReady, true, &QivletBLEManager::notifyCharReadyChanged);
            m_peripheral->setNotifyValue(characteristic, true);
            appendLog(QStringLiteral("通知特征(0x7344) 已订阅"));
        } else if (id == uuid(kInfoCharacteristic)) {
            appendLog(QStringLiteral("设备信息(0x7342) 就绪"));
        } else if (id == uuid(kBatteryLevelCharacteristic)) {
            m_batteryLevelChar = characteristic;
            m_peripheral->readValue(characteristic);
            // The level is read once in any case; later updates need a characteristic that can
            // notify.
            if (characteristic.properties & BleCharacteristic::Notify)
                m_peripheral->setNotifyValue(characteristic, true);
            appendLog(QStringLiteral("电池特征(0x2A19) 读取中"));
        } else if (id == uuid(kFirmwareRevisionCharacteristic) || id == uuid(kModelNumberCharacteristic)) {
            m_peripheral->readValue(characteristic);
        }
    }
    // True once the three channels are known, and true again for each service answered after that,
    // for example the battery one. That is why onAllCharacteristicsReady guards itself with a
    // flag.
    if (m_dataCharReady && m_commandCharReady && m_notifyCharReady)
        onAllCharacteristicsReady();
}

void QivletBLEManager::onAllCharacteristicsReady()
{
    if (m_didQueryAfterConnect)
        return;
    m_didQueryAfterConnect = true;
    appendLog(QStringLiteral("所有特征就绪，查询设备状态"));
    appendLog(QStringLiteral("查询设备状态…"));
    writeCommand(QivletCommand::queryDeviceStatus());
    // This is a queued job, asked for before the signal below, so jobs that listeners add in
    // response line up after it.
    queryAllPictureStates();
    emit allCharacteristicsReady();
}

void QivletBLEManager::onValueWritten(const BleCharacteristic& characteristic, const QString& error)
{
    if (error.isEmpty())
        appendLog(QStringLiteral("写入特征 %1 完成").arg(uuidText(characteristic.uuid)));
    else
        appendLog(QStringLiteral("写入特征 %1 失败: %2").arg(uuidText(characteristic.uuid), error), true);
}

// --- Commands and data -----------------------------------------------------------------

void QivletBLEManager::writeCommand(const QByteArray& frame)
{
    // A missing channel shows only in the log. Callers that must know test the channel first, or
    // let the command's time-out tell them.
    if (!m_commandChar || !m_peripheral) {
        appendLog(QStringLiteral("命令通道未就绪"), true);
        return;
    }
    // Writing without a response is preferred where offered, because the confirmation that counts
    // is the keyboard's reply frame, not the write's own.
    const auto type = (m_commandChar->properties & BleCharacteristic::WriteWithoutResponse)
        ? BlePeripheral::WriteType::WithoutResponse
        : BlePeripheral::WriteType::WithResponse;
    m_peripheral->writeValue(*m_commandChar, frame, type);
    appendLog(QStringLiteral("→ CMD %1B: %2").arg(frame.size()).arg(FrameHexText::compact(frame)));
}

BleCharacteristic::Properties QivletBLEManager::dataCharacteristicProperties() const
{
    return m_dataChar ? m_dataChar->properties : BleCharacteristic::Properties();
}

int QivletBLEManager::maximumWriteLength(BlePeripheral::WriteType type) const
{
    // 0 means no peripheral, so a caller that cuts data into pieces of this length must test for
    // it.
    return m_peripheral ? m_peripheral->maximumWriteLength(type) : 0;
}

// True says only that the packet was handed over. The keyboard's acknowledgement comes later,
// through the waiter set with setDataAckWaiter.
bool QivletBLEManager::writeDataPacket(const QByteArray& packet, BlePeripheral::WriteType type)
{
    if (!hasDataChannel())
        return false;
    m_peripheral->writeValue(*m_dataChar, packet, type);
    return true;
}

// Sends its queries back to back without waiters; the replies show up in the log as
// parseProtocolResponse reads them.
void QivletBLEManager::sendProbeCommands()
{
    if (!m_commandChar) {
        appendLog(QStringLiteral("命令通道未就绪"), true);
        return;
    }
    appendLog(QStringLiteral("═══ 开始探测 ═══"));
    const struct {
        const char* label;
        quint8 command;
    } probes[] = {
        {"设备状态查询", QivletCommand::Byte::queryDeviceStatus},
        {"读配置 0x01", 0x01},
        {"读配置 0x03", 0x03},
        {"读配置 0x05", 0x05},
    };
    for (const auto& probe : probes) {
        const QByteArray frame = QivletCommand::frame(probe.command);
        appendLog(QStringLiteral("→ %1: %2").arg(QString::fromUtf8(probe.label), FrameHexText::compact(frame)));
        writeCommand(frame);
    }
    if (m_batteryLevelChar) {
        if (m_peripheral)
            m_peripheral->readValue(*m_batteryLevelChar);
        appendLog(QStringLiteral("→ 重读电池电量"));
    }
    appendLog(QStringLiteral("═══ 探测完毕，等待回调 ═══"));
}

// --- Log ----------------------------------------------------------------------------

void QivletBLEManager::appendLog(const QString& message, bool isError)
{
    m_log.append(message, isError);
    emit commLogChanged();
}

void QivletBLEManager::clearLog()
{
    if (m_log.entries().isEmpty())
        return;
    m_log.clear();
    emit commLogChanged();
}

// --- Inbound ------------------------------------------------------------------------

void QivletBLEManager::handleNotification(const QBluetoothUuid& characteristic, const QByteArray& data)
{
    // Reads and notifications both end up here, sorted by characteristic. Either of the two
    // protocol channels may carry any protocol frame, so neither is tied to one kind of reply.
    if (characteristic == uuid(kDataCharacteristic)) {
        appendLog(QStringLiteral("← DATA(0x7341): ") + FrameHexText::compact(data));
        parseProtocolResponse(data);
    } else if (characteristic == uuid(kNotifyCharacteristic)) {
        appendLog(QStringLiteral("← NOTIFY(0x7344): ") + FrameHexText::compact(data));
        parseProtocolResponse(data);
    } else if (characteristic == uuid(kBatteryLevelCharacteristic)) {
        if (data.isEmpty())
            return;
        // The cast to quint8 comes first because a plain char may be signed, and bytes from 0x80
        // would turn negative.
        publish(m_batteryLevel, int(quint8(data[0])), &QivletBLEManager::batteryLevelChanged);
        appendLog(QStringLiteral("← 电池: %1%").arg(m_batteryLevel));
    } else if (characteristic == uuid(kFirmwareRevisionCharacteristic)
               || characteristic == uuid(kModelNumberCharacteristic)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(data);
        // Text that is not valid UTF-8 is dropped and the last good value stays.
        if (decoder.hasError())
            return;
        if (characteristic == uuid(kFirmwareRevisionCharacteristic))
            publish(m_firmwareRevision, text, &QivletBLEManager::firmwareRevisionChanged);
        else
            publish(m_modelNumber, text, &QivletBLEManager::modelNumberChanged);
    } else {
        appendLog(QStringLiteral("← 未知(%1): %2").arg(uuidText(characteristic), FrameHexText::compact(data)));
    }
}

// Tries the readings in a fixed order: status frame, bytes that are no protocol frame, command
// reply. The status reading must come first, or such a frame would be handled as a plain reply and
// its values would not be published.
void QivletBLEManager::parseProtocolResponse(const QByteArray& data)
{
    if (const auto status = QivletResponseParser::parseDeviceStatus(data)) {
        // Every value is published on every frame, changed or not.
        publish(m_batteryLevel, status->battery, &QivletBLEManager::batteryLevelChanged, true);
        publish(m_firmwareMainVersion, status->firmwareMain, &QivletBLEManager::firmwareMainVersionChanged, true);
        publish(m_firmwareSubVersion, status->firmwareSub, &QivletBLEManager::firmwareSubVersionChanged, true);
        publish(m_workMode, status->workMode, &QivletBLEManager::workModeChanged, true);
        m_notifications.post(QString::fromLatin1(keyboardWorkModeChangedNotification),
                             {{QStringLiteral("workMode"), status->workMode}});
        publish(m_lightMode, status->lightMode, &QivletBLEManager::lightModeChanged, true);
        publish(m_switchState, status->switchState, &QivletBLEManager::switchStateChanged, true);
        publish(m_brightness, status->brightness, &QivletBLEManager::brightnessChanged, true);
        // Hands over the whole frame as payload, because readers of a status query parse it again.
        // It comes after the values are published, so a completion already finds them updated.
        m_responseWaiters.complete(QivletCommand::Byte::queryDeviceStatus, 0, data);
        appendLog(QStringLiteral("  状态: 电量=%1 固件=%2.%3 模式=%4 灯=%5 开关=%6 亮度=%7")
                      .arg(status->battery)
                      .arg(status->firmwareMain)
                      .arg(status->firmwareSub)
                      .arg(status->workMode)
                      .arg(status->lightMode)
                      .arg(status->switchState)
                      .arg(status->brightness));
        emit deviceStatusReceived(*status);
        return;
    }
    if (!QivletResponseParser::isProtocolFrame(data)) {
        appendLog(QStringLiteral("  原始 [%1B]: %2").arg(data.size()).arg(FrameHexText::raw(data)));
        return;
    }
    const auto reply = QivletResponseParser::parseCommandResponse(data);
    // Looked like a protocol frame but holds no reply; the line logged on arrival is the only
    // trace.
    if (!reply)
        return;
    // Only a whole status frame answers the status query: a short frame with
    // command byte 00 would hand its reader a payload that is no status.
    if (reply->cmd != QivletCommand::Byte::queryDeviceStatus)
        m_responseWaiters.complete(reply->cmd, reply->status, reply->payload);
    if (reply->cmd == QivletCommand::Byte::changeName)
        settleRename(reply->status);
    if (reply->cmd == QivletCommand::Byte::dataPieceStatus && m_dataAckWaiter) {
        // Taken out before the call: a waiter answers one acknowledgement, and it may set its
        // successor from inside the call without that being wiped afterwards.
        DataAckWaiter waiter = std::exchange(m_dataAckWaiter, nullptr);
        m_dataAckWaiterId = 0;
        waiter(reply->status);
    }
    const QString command = QStringLiteral("%1").arg(uint(reply->cmd), 2, 16, QLatin1Char('0')).toUpper();
    if (reply->status == 0) {
        appendLog(QStringLiteral("  ✓ 命令 0x%1 成功").arg(command));
    } else {
        appendLog(QStringLiteral("  命令 0x%1 失败: status=0x%2 payload=%3")
                      .arg(command,
                           QStringLiteral("%1").arg(uint(reply->status), 2, 16, QLatin1Char('0')).toUpper(),
                           reply->payload.isEmpty() ? QStringLiteral("—") : FrameHexText::compact(reply->payload)),
                  true);
    }
}

// --- Confirmed commands and keyboard jobs -------------------------------------------------

struct QivletBLEManager::ConfirmedCommand {
    // One object shared by the waiter, the timer and the deferred queue. The completion is emptied
    // when the command ends, so the caller is answered once.
    QByteArray frame;
    quint8 expected = 0;
    std::chrono::milliseconds timeout{0};
    ReplyCompletion completion;
    // This and the timer stay 0 while the command is deferred: the time-out starts when the frame
    // is sent, not while it queues.
    QivletResponseWaiters::Id waiter = 0;
    Scheduler::TimerId timer = 0;
};

// Replaces a waiter still in place without calling it. The returned id tells the two apart:
// clearing with id 5 while waiter 6 is in place does nothing and returns false.
quint64 QivletBLEManager::setDataAckWaiter(DataAckWaiter waiter)
{
    m_dataAckWaiter = std::move(waiter);
    m_dataAckWaiterId = m_nextDataAckWaiterId++;
    return m_dataAckWaiterId;
}

// True means the waiter was still open, so a time-out that gets true knows that no acknowledgement
// came first.
bool QivletBLEManager::clearDataAckWaiter(quint64 id)
{
    if (!m_dataAckWaiter || id != m_dataAckWaiterId)
        return false;
    m_dataAckWaiter = nullptr;
    m_dataAckWaiterId = 0;
    return true;
}

// The expected byte is the key for taking turns: commands awaiting different bytes may be open
// together, those awaiting the same byte go out one after another. The time-out passed in covers
// only the command's own turn.
void QivletBLEManager::sendCommandAwaitingResponse(const QByteArray& frame, quint8 expectedCommand,
                                                   std::chrono::milliseconds timeout, ReplyCompletion completion)
{
    auto command = std::make_shared<ConfirmedCommand>();
    command->frame = frame;
    command->expected = expectedCommand;
    command->timeout = timeout;
    command->completion = std::move(completion);
    // A reply names only its command byte: a second command for a byte that is
    // answered already waits its turn, so the reply cannot go to the wrong one.
    auto& deferred = m_deferredCommands[expectedCommand];
    // The second test keeps the order. While a completion runs, its byte may have no waiter
    // although others are queued; a command sent from there must go behind them.
    if (m_responseWaiters.isWaiting(expectedCommand) || !deferred.empty()) {
        deferred.push_back(std::move(command));
        return;
    }
    startConfirmedCommand(std::move(command));
}

void QivletBLEManager::startConfirmedCommand(std::shared_ptr<ConfirmedCommand> command)
{
    // The waiter is stored before the frame goes out, so no reply can come first.
    command->waiter = m_responseWaiters.add(command->expected, [this, command](quint8 status, const QByteArray& payload) {
        // The stored id is set to 0 as the timer is cancelled, so an answered command does not
        // time out later.
        m_scheduler.cancel(std::exchange(command->timer, 0));
        // Any status but 0 is a refusal; the error carries the status, and the payload is not
        // passed on.
        if (status != 0)
            endConfirmedCommand(command, OLEDUploadError::deviceRejected(command->expected, status));
        else
            endConfirmedCommand(command, QivletCommandResponse{command->expected, status, payload});
    });
    // The scheduler can outlive the manager, so the timer checks that it still exists. The waiter
    // above may use this directly, as it is stored in a member.
    QPointer<QivletBLEManager> self = this;
    command->timer = m_scheduler.singleShot(command->timeout, [self, command] {
        command->timer = 0;
        // Only this command's own waiter ends here.
        if (self && self->m_responseWaiters.remove(command->waiter))
            self->endConfirmedCommand(command, OLEDUploadError::timeout(command->expected));
    });
    // If the channel has gone, this only logs and the command ends by its time-out.
    writeCommand(command->frame);
}

// The common end of a reply, a refusal and a time-out: answers the caller, then starts the next
// command deferred for the same byte.
void QivletBLEManager::endConfirmedCommand(const std::shared_ptr<ConfirmedCommand>& command,
                                           const KeyboardResult<QivletCommandResponse>& result)
{
    // Moved out before the call, so it cannot run twice even if the completion leads back here.
    if (const ReplyCompletion completion = std::exchange(command->completion, nullptr))
        completion(result);
    // The next command for the byte goes out now that this one is answered.
    const auto it = m_deferredCommands.find(command->expected);
    // The completion may already have started another command for this byte. A deferred one then
    // stays in the queue, and the end of that command takes it up.
    if (it == m_deferredCommands.end() || it->second.empty() || m_responseWaiters.isWaiting(command->expected))
        return;
    std::shared_ptr<ConfirmedCommand> next = std::move(it->second.front());
    it->second.pop_front();
    startConfirmedCommand(std::move(next));
}

// The body runs when its turn comes and must reach job->finish, which carries the queue's finish
// callback. Without a channel the request fails at once, before the queue is touched, and the
// completion then runs inside this call.
void QivletBLEManager::enqueueKeyboardJob(JobBody body, Completion completion)
{
    if (!m_commandChar || !m_peripheral) {
        if (completion)
            completion(OLEDUploadError::channelNotReady());
        return;
    }
    QPointer<QivletBLEManager> self = this;
    m_jobs.enqueue([self, body = std::move(body), completion = std::move(completion)](KeyboardJobQueue::Finish finish) {
        // The queue is a member of the manager, so with the manager gone there is nothing left to
        // move on.
        if (!self)
            return;
        auto job = std::make_shared<KeyboardJob>(*self, completion, std::move(finish));
        // A job whose turn comes after the keyboard went away fails as one asked for then.
        if (!self->m_commandChar || !self->m_peripheral)
            job->finish(OLEDUploadError::channelNotReady());
        else if (body)
            body(job);
        else
            job->finish();
    });
}

namespace {

// A job whose result carries a value: the value goes to the caller, the error ends the job.
template <typename T>
QivletBLEManager::Completion failureTo(std::function<void(const KeyboardResult<T>&)> completion)
{
    // Success is passed over here because valueThenFinish has already given the caller the value;
    // calling again would answer twice.
    return [completion](const std::optional<OLEDUploadError>& error) {
        if (error && completion)
            completion(*error);
    };
}

// Inside the job: a value goes to the caller, and the job ends with the outcome.
template <typename T>
std::function<void(const KeyboardResult<T>&)> valueThenFinish(const std::shared_ptr<KeyboardJob>& job,
                                                               std::function<void(const KeyboardResult<T>&)> completion)
{
    return [job, completion](const KeyboardResult<T>& result) {
        // An error is not reported here but given to job->finish, and failureTo hands it to the
        // same caller. A read that succeeds thus gives the value and then a silent finish; one
        // that fails gives the error once.
        if (result.ok() && completion)
            completion(result);
        job->finish(result.failure());
    };
}

}  // namespace

void QivletBLEManager::writeCommandsConfirmingResponses(const QList<LabeledCommand>& commands,
                                                        std::chrono::milliseconds interCommandDelay,
                                                        Completion completion)
{
    // The job ends from the completion of the last step, so it stays open until the confirmations
    // are in or one has failed.
    enqueueKeyboardJob(
        [commands, interCommandDelay](const std::shared_ptr<KeyboardJob>& job) {
            job->writeCommandsConfirmingResponses(commands, interCommandDelay,
                                                  [job](const std::optional<OLEDUploadError>& error) { job->finish(error); });
        },
        std::move(completion));
}

void QivletBLEManager::uploadOLEDFrames(const QList<QByteArray>& frames, int fps, quint8 mode, quint16 startIndex,
                                        Completion completion)
{
    // The arguments are copied into the job, which may start long after this call returns. QList
    // shares its data, so the frames themselves are not duplicated.
    enqueueKeyboardJob(
        [frames, fps, mode, startIndex](const std::shared_ptr<KeyboardJob>& job) {
            job->uploadOLEDFrames(frames, fps, mode, startIndex,
                                  [job](const std::optional<OLEDUploadError>& error) { job->finish(error); });
        },
        std::move(completion));
}

void QivletBLEManager::readPictureState(quint8 mode, PictureStateCompletion completion)
{
    // The completion goes in twice: through valueThenFinish for a value, and through failureTo for
    // an error, including that of a job that found no channel.
    enqueueKeyboardJob(
        [mode, completion](const std::shared_ptr<KeyboardJob>& job) {
            job->readPictureState(mode, valueThenFinish(job, completion));
        },
        failureTo(completion));
}

// Reads modes 0 to 3 inside one job, each read started from the answer to the one before, so that
// no other job comes in between.
void QivletBLEManager::queryAllPictureStates()
{
    enqueueKeyboardJob([](const std::shared_ptr<KeyboardJob>& job) {
        auto step = std::make_shared<std::function<void(quint8)>>();
        *step = [job, weakStep = std::weak_ptr<std::function<void(quint8)>>(step)](quint8 mode) {
            // One past the last mode: the job ends without an error even if single reads failed,
            // since recordPictureState has logged those.
            if (mode == 4) {
                job->finish();
                return;
            }
            // The handler's strong reference keeps the step alive until the answer; the step holds
            // itself only weakly, so it is freed after the last mode.
            job->readPictureState(mode, [job, mode, next = weakStep.lock()](const KeyboardResult<QivletPictureState>& state) {
                if (QivletBLEManager* link = job->link())
                    link->recordPictureState(mode, state);
                (*next)(quint8(mode + 1));
            });
        };
        (*step)(0);
    });
}

void QivletBLEManager::applyOceanLightConfig(const OceanLightConfig& config, OceanLightCompletion completion)
{
    // Published and saved before the keyboard is asked, so the choice is kept even when no
    // keyboard is connected or the write fails.
    setOceanLightConfig(config);
    OceanLightConfigStore(m_defaults).save(config);
    // Worked out now, so a later change of the setting does not alter a job already in the queue.
    const OceanLightCompatibilityResult target = config.compatibilityResult();
    enqueueKeyboardJob(
        [target, completion](const std::shared_ptr<KeyboardJob>& job) {
            job->applyOceanLightConfig(target, valueThenFinish(job, completion));
        },
        failureTo(completion));
}

// Unlike applyOceanLightConfig, neither publishes nor saves the configuration; the stored setting
// stays as it was.
void QivletBLEManager::previewOceanLightCompatibility(const OceanLightConfig& config, OceanLightCompletion completion)
{
    const OceanLightCompatibilityResult target = config.compatibilityResult();
    enqueueKeyboardJob(
        [target, completion](const std::shared_ptr<KeyboardJob>& job) {
            job->previewOceanLightCompatibility(target, valueThenFinish(job, completion));
        },
        failureTo(completion));
}

void QivletBLEManager::setOLEDUploadProgress(std::optional<OLEDUploadProgress> progress)
{
    publish(m_oledUploadProgress, progress, &QivletBLEManager::oledUploadProgressChanged);
}

QVariant QivletBLEManager::oledUploadProgressValue() const
{
    // Without a progress value this is an invalid QVariant, which QML sees as undefined.
    return m_oledUploadProgress ? QVariant::fromValue(*m_oledUploadProgress) : QVariant();
}

void QivletBLEManager::recordPictureState(quint8 mode, const KeyboardResult<QivletPictureState>& state)
{
    // A failed read keeps the last state known for the mode.
    if (!state.ok()) {
        appendLog(QStringLiteral("  mode%1 图片状态查询失败: %2").arg(mode).arg(state.error().description()), true);
        return;
    }
    setKeyboardPictureState(mode, {state.value().length, state.value().intervalMs});
    appendLog(QStringLiteral("  mode%1 flash: 帧数=%2 间隔=%3ms").arg(mode).arg(state.value().length).arg(state.value().intervalMs));
}

void QivletBLEManager::setKeyboardPictureState(int mode, const KeyboardPictureState& state)
{
    // An equal state emits nothing, but the first entry for a mode does, even if it holds default
    // values.
    const auto it = m_keyboardPictureStates.constFind(mode);
    if (it != m_keyboardPictureStates.constEnd() && *it == state)
        return;
    m_keyboardPictureStates.insert(mode, state);
    emit keyboardPictureStatesChanged();
}

QVariantMap QivletBLEManager::keyboardPictureStatesValue() const
{
    // QVariantMap keys are text, so mode 2 is found under "2".
    QVariantMap map;
    for (auto it = m_keyboardPictureStates.cbegin(); it != m_keyboardPictureStates.cend(); ++it)
        map.insert(QString::number(it.key()), QVariant::fromValue(it.value()));
    return map;
}

// --- Keyboard operations without an answer ---------------------------------------------

void QivletBLEManager::previewLightEffect(quint8 effect)
{
    // Tested here so that, without a channel, neither writeCommand's error nor the line below
    // reaches the log.
    if (!m_commandChar)
        return;
    writeCommand(QivletCommand::previewLightEffect(effect));
    appendLog(QStringLiteral("→ 预览灯效 %1").arg(int(effect)));
}

void QivletBLEManager::setWorkMode(quint8 mode)
{
    if (!m_commandChar)
        return;
    writeCommand(QivletCommand::setWorkMode(mode));
    appendLog(QStringLiteral("→ 工作模式 %1").arg(int(mode)));
}

// Shows the new name first and lets the keyboard's reply decide: settleRename keeps it on status 0
// and puts the earlier one back on any other.
void QivletBLEManager::changeDeviceName(const QString& name)
{
    appendLog(QStringLiteral("修改设备名: ") + name);
    // Noted before the write, because writeCommand does not say whether it sent anything.
    const bool sent = m_commandChar && m_peripheral;
    writeCommand(QivletCommand::changeName(name));
    // m_nameBeforeRename is an optional within an optional: the outer one says that a rename is
    // open, the inner one is the earlier name, if there was one. It is filled only when empty, so
    // going from A to B to C with no reply yet keeps A, not the unconfirmed B.
    if (sent) {
        // Every view shows the new name at once, as the keyboard will hold it.
        if (!m_nameBeforeRename)
            m_nameBeforeRename = m_deviceName;
        const QString kept = QivletCommand::keptName(name);
        // The signal also makes the constructor's handler store the name; the same happens when
        // settleRename goes back to an earlier one.
        publish(m_deviceName, kept.isEmpty() ? std::nullopt : std::optional<QString>(kept),
                &QivletBLEManager::deviceNameChanged);
    }
    // Each rename saves on its own, also when another rename follows within 100 ms.
    QPointer<QivletBLEManager> self = this;
    // Runs on time alone and does not wait for the rename's reply. If the channel has gone by
    // then, writeCommand just logs it.
    m_scheduler.singleShot(std::chrono::milliseconds(100), [self] {
        if (!self)
            return;
        self->appendLog(QStringLiteral("保存配置到设备…"));
        self->writeCommand(QivletCommand::saveConfig());
    });
}

void QivletBLEManager::settleRename(quint8 status)
{
    // A rename reply with none open, for example after a reconnect, changes nothing.
    if (!m_nameBeforeRename)
        return;
    // Closes the rename whatever the status. The dereference is valid because the outer optional
    // was tested just above; the inner one may still be empty and then publishes no name.
    const std::optional<QString> before = *std::exchange(m_nameBeforeRename, std::nullopt);
    if (status == 0)
        return;
    publish(m_deviceName, before, &QivletBLEManager::deviceNameChanged);
    appendLog(QStringLiteral("键盘未接受新名称，仍为: ") + before.value_or(QStringLiteral("?")), true);
}

// Sends nothing and changes no state; the request only leaves a log line.
void QivletBLEManager::setSwitchStateViaBLE(quint8 state)
{
    appendLog(QStringLiteral("虚拟拨杆 sw_state=%1 仅作为软件覆盖；最新固件 0x91 用于灯效预览。").arg(int(state)));
}
