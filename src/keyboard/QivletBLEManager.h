#pragma once

#include "foundation/Scheduler.h"
#include "keyboard/BLELogEntry.h"
#include "keyboard/KeyboardJobQueue.h"
#include "keyboard/KeyboardPictureState.h"
#include "keyboard/KeyboardResult.h"
#include "keyboard/LabeledCommand.h"
#include "keyboard/LinkDiagnostic.h"
#include "keyboard/MagneticModuleState.h"
#include "keyboard/OLEDUploadError.h"
#include "keyboard/OLEDUploadProgress.h"
#include "keyboard/OceanLightCompatibilityResult.h"
#include "keyboard/OceanLightConfig.h"
#include "keyboard/QivletCommandResponse.h"
#include "keyboard/QivletDeviceStatus.h"
#include "keyboard/QivletLinkLog.h"
#include "keyboard/QivletLiveState.h"
#include "keyboard/QivletPictureState.h"
#include "keyboard/QivletResponseWaiters.h"
#include "platform/BleCentral.h"
#include "platform/BleCharacteristic.h"
#include "platform/BlePeripheral.h"

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class BleTransport;
class KeyboardJob;
class NotificationCenter;
class UserDefaults;

// The application's one Bluetooth LE link to the keyboard. The application object
// creates it and hands it to every view and service that needs the keyboard; it is
// never a process-wide instance. Everything here runs on the GUI thread: the
// transport signals there, the timers run on the injected scheduler, and every
// published property changes there.
//
// The link finds the keyboard by its remembered identifier, then among the keyboards
// the system already holds connected, then by a 10 s scan; the keyboard it connected
// last is recognised by its stored identifier whatever its name. It discovers and subscribes
// the keyboard's characteristics; applies what the keyboard sends (status frames,
// replies, battery, firmware and model texts); keeps itself alive with a reconnect
// timer (4 s), a status query (1.5 s) and a signal-strength read (5 s); and logs
// every step. While the agent daemon owns the keyboard (the stored Bluetooth owner)
// it leaves automatic connection alone.
class QivletBLEManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The keyboard link is created by the application.")
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    // Empty while the keyboard gave no name; see deviceName() for the optional form.
    Q_PROPERTY(QString deviceName READ deviceNameText NOTIFY deviceNameChanged)
    Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY batteryLevelChanged)
    Q_PROPERTY(int signalStrength READ signalStrength NOTIFY signalStrengthChanged)
    Q_PROPERTY(int firmwareMainVersion READ firmwareMainVersion NOTIFY firmwareMainVersionChanged)
    Q_PROPERTY(int firmwareSubVersion READ firmwareSubVersion NOTIFY firmwareSubVersionChanged)
    Q_PROPERTY(QString firmwareRevision READ firmwareRevision NOTIFY firmwareRevisionChanged)
    Q_PROPERTY(QString modelNumber READ modelNumber NOTIFY modelNumberChanged)
    Q_PROPERTY(int workMode READ workMode NOTIFY workModeChanged)
    Q_PROPERTY(int lightMode READ lightMode NOTIFY lightModeChanged)
    Q_PROPERTY(int switchState READ switchState NOTIFY switchStateChanged)
    Q_PROPERTY(int brightness READ brightness NOTIFY brightnessChanged)
    Q_PROPERTY(QString bleConnectionStatus READ bleConnectionStatus NOTIFY bleConnectionStatusChanged)
    Q_PROPERTY(QString bleDeviceUUID READ bleDeviceUUID NOTIFY bleDeviceUUIDChanged)
    Q_PROPERTY(bool bluetoothPermissionGranted READ bluetoothPermissionGranted NOTIFY bluetoothPermissionGrantedChanged)
    Q_PROPERTY(bool bluetoothPoweredOn READ bluetoothPoweredOn NOTIFY bluetoothPoweredOnChanged)
    Q_PROPERTY(LinkDiagnostics::LinkDiagnostic linkDiagnostic READ linkDiagnostic NOTIFY linkDiagnosticChanged)
    Q_PROPERTY(QString linkDiagnosticLabel READ linkDiagnosticLabel NOTIFY linkDiagnosticChanged)
    Q_PROPERTY(QString linkDiagnosticExplanation READ linkDiagnosticExplanation NOTIFY linkDiagnosticChanged)
    Q_PROPERTY(bool isUploadingOLED READ isUploadingOLED NOTIFY isUploadingOLEDChanged)
    // An OLEDUploadProgress while an upload runs, else null.
    Q_PROPERTY(QVariant oledUploadProgress READ oledUploadProgressValue NOTIFY oledUploadProgressChanged)
    // Mode number ("0"-"3") to KeyboardPictureState, for the modes read since the connection.
    Q_PROPERTY(QVariantMap keyboardPictureStates READ keyboardPictureStatesValue NOTIFY keyboardPictureStatesChanged)
    // The magnetic port's state and the light preset, in their QML forms.
    Q_PROPERTY(QVariantMap magneticModuleState READ magneticModuleStateValue NOTIFY magneticModuleStateChanged)
    Q_PROPERTY(QVariantMap oceanLightConfig READ oceanLightConfigValue NOTIFY oceanLightConfigChanged)
    Q_PROPERTY(QList<BLELogEntry> commLog READ commLog NOTIFY commLogChanged)
    Q_PROPERTY(int maxLogEntries READ maxLogEntriesValue CONSTANT)
    Q_PROPERTY(bool dataCharReady READ dataCharReady NOTIFY dataCharReadyChanged)
    Q_PROPERTY(bool commandCharReady READ commandCharReady NOTIFY commandCharReadyChanged)
    Q_PROPERTY(bool notifyCharReady READ notifyCharReady NOTIFY notifyCharReadyChanged)
    Q_PROPERTY(bool suppressAutomaticConnection READ suppressAutomaticConnection WRITE setSuppressAutomaticConnection
                   NOTIFY suppressAutomaticConnectionChanged)
    Q_PROPERTY(QivletLiveState* liveState READ liveState CONSTANT)
public:
    static constexpr int maxLogEntries = QivletLinkLog::maxLogEntries;
    // Posted on every status frame with {"workMode": int}.
    static constexpr const char* keyboardWorkModeChangedNotification = "lab.morvu.qivletconfig.keyboardWorkModeChanged";
    // User-defaults key of the Bluetooth owner; absent or "agentDaemon" means the daemon.
    static constexpr const char* bluetoothOwnerKey = "lab.morvu.qivletconfig.bluetoothConnectionOwner";
    // User-defaults key of the identifier (on Linux the Bluetooth address text) of the
    // keyboard connected last, written on every connection.
    static constexpr const char* pairedKeyboardKey = "lab.morvu.qivletconfig.pairedKeyboardIdentifier";
    // User-defaults key of the keyboard's name as a link last read it (or renamed it),
    // for the next start and for the user's other copies, which have read none.
    static constexpr const char* keptKeyboardNameKey = "lab.morvu.qivletconfig.keptKeyboardName";
    // A peripheral is the keyboard when its name begins with one of these, in any case,
    // or when it is the keyboard connected last.
    static const QStringList& deviceNamePrefixes();
    static bool isKeyboardName(const QString& name);

    static constexpr std::chrono::milliseconds reconnectInterval{4000};
    static constexpr std::chrono::milliseconds statusInterval{1500};
    static constexpr std::chrono::milliseconds rssiInterval{5000};
    static constexpr std::chrono::milliseconds scanTimeout{10000};
    static constexpr std::chrono::milliseconds retryAfterConnectFailure{3000};
    static constexpr std::chrono::milliseconds retryAfterDisconnect{2000};
    // Every confirmed command and every picture piece waits at most this long.
    static constexpr std::chrono::milliseconds confirmationTimeout{5000};

    struct Options {
        Scheduler* scheduler = nullptr;              // null: Scheduler::standard()
        UserDefaults* defaults = nullptr;            // null: UserDefaults::standard()
        NotificationCenter* notifications = nullptr;  // null: NotificationCenter::defaultCenter()
        QString logFilePath;                         // empty: "ble-comm.log" in the diagnostics folder
        QivletLinkLog::SystemLogSink systemLog;      // empty: the system log
    };

    // `transport` must outlive the link.
    QivletBLEManager(BleTransport& transport, Options options, QObject* parent = nullptr);
    explicit QivletBLEManager(BleTransport& transport, QObject* parent = nullptr);
    ~QivletBLEManager() override;
    // The settings store the link keeps its values in: the application's own.
    UserDefaults& defaults() const { return m_defaults; }

    // --- Published state ----------------------------------------------------------
    bool isScanning() const { return m_isScanning; }
    bool isConnected() const { return m_isConnected; }
    std::optional<QString> deviceName() const { return m_deviceName; }
    // The name this link read, else the one kept from the last link that read one;
    // nothing when none was ever read. deviceNameChanged tells of either.
    std::optional<QString> knownDeviceName() const;
    QString deviceNameText() const { return m_deviceName.value_or(QString()); }
    int batteryLevel() const { return m_batteryLevel; }
    int signalStrength() const { return m_signalStrength; }
    int firmwareMainVersion() const { return m_firmwareMainVersion; }
    int firmwareSubVersion() const { return m_firmwareSubVersion; }
    QString firmwareRevision() const { return m_firmwareRevision; }
    QString modelNumber() const { return m_modelNumber; }
    int workMode() const { return m_workMode; }
    int lightMode() const { return m_lightMode; }
    int switchState() const { return m_switchState; }
    int brightness() const { return m_brightness; }
    QString bleConnectionStatus() const { return m_bleConnectionStatus; }
    QString bleDeviceUUID() const { return m_bleDeviceUUID; }
    // The identifier of the keyboard connected now; empty while none is.
    QString connectedKeyboardIdentifier() const { return isConnected() ? m_lastPeripheralUUID.value_or(QString()) : QString(); }
    bool bluetoothPermissionGranted() const { return m_bluetoothPermissionGranted; }
    bool bluetoothPoweredOn() const { return m_bluetoothPoweredOn; }
    LinkDiagnostic linkDiagnostic() const { return m_linkDiagnostic; }
    QString linkDiagnosticLabel() const { return LinkDiagnostics::label(m_linkDiagnostic); }
    QString linkDiagnosticExplanation() const { return LinkDiagnostics::explanation(m_linkDiagnostic); }
    bool isUploadingOLED() const { return m_isUploadingOLED; }
    std::optional<OLEDUploadProgress> oledUploadProgress() const { return m_oledUploadProgress; }
    QVariant oledUploadProgressValue() const;
    QMap<int, KeyboardPictureState> keyboardPictureStates() const { return m_keyboardPictureStates; }
    QVariantMap keyboardPictureStatesValue() const;
    // Both stay on the computer (no command carries them): loaded from the user
    // defaults when the link is created, then replaced by the studio, which stores
    // them first, and the light preset by applyOceanLightConfig(). Setting one only
    // publishes it.
    const MagneticModuleState& magneticModuleState() const { return m_magneticModuleState; }
    void setMagneticModuleState(const MagneticModuleState& state);
    QVariantMap magneticModuleStateValue() const { return m_magneticModuleState.toVariantMap(); }
    const OceanLightConfig& oceanLightConfig() const { return m_oceanLightConfig; }
    void setOceanLightConfig(const OceanLightConfig& config);
    QVariantMap oceanLightConfigValue() const { return m_oceanLightConfig.toVariantMap(); }
    QList<BLELogEntry> commLog() const { return m_log.entries(); }
    int maxLogEntriesValue() const { return maxLogEntries; }
    bool dataCharReady() const { return m_dataCharReady; }
    bool commandCharReady() const { return m_commandCharReady; }
    bool notifyCharReady() const { return m_notifyCharReady; }

    // Set while the daemon owns the keyboard: automatic connection then only
    // reports ownedByAgent. The agent manager sets and clears it;
    // userInitiatedConnect() clears it.
    bool suppressAutomaticConnection() const { return m_suppressAutomaticConnection; }
    void setSuppressAutomaticConnection(bool suppress);
    // Set while the keyboard claim is not this copy's (another copy of the application
    // holds it, or it cannot be used): nothing connects then, not even the user's own
    // connect, which reports heldByAnotherCopy, and nothing is looked for. The agent
    // manager sets and clears it.
    bool heldByAnotherCopy() const { return m_heldByAnotherCopy; }
    void setHeldByAnotherCopy(bool held);

    // The daemon's live-state file, polled for the link's whole life, and the lever override.
    QivletLiveState* liveState() const { return m_liveState.get(); }

    // --- What views and services call ---------------------------------------------
    // Re-reads the Bluetooth authorisation and power without prompting.
    Q_INVOKABLE void refreshBluetoothAuthorization();
    // Creates the central when the link has none (which may prompt for Bluetooth);
    // connects nothing.
    void ensureCentral();
    // The user asked to connect: creates the central (which may prompt for
    // Bluetooth), lifts the suppression and tries to connect.
    Q_INVOKABLE void userInitiatedConnect();
    // One attempt: the remembered keyboard, else one the system holds, else a scan.
    Q_INVOKABLE void connectAutomatically();
    // Cancels the connection to the current keyboard, logging "用户主动断开". It does
    // not suppress automatic connection.
    Q_INVOKABLE void disconnect();
    // A 10 s scan for the keyboard's configuration service.
    Q_INVOKABLE void startScan();
    // Writes the fixed probe frames; the answers show up in the log.
    Q_INVOKABLE void sendProbeCommands();

    Q_INVOKABLE bool hasCentral() const { return m_central != nullptr; }
    Q_INVOKABLE bool hasPeripheral() const { return !m_peripheral.isNull(); }
    Q_INVOKABLE bool hasCommandChannel() const { return m_commandChar.has_value(); }

    // --- Log ----------------------------------------------------------------------
    // Appends one line to the list in memory (last 200), "ble-comm.log" and the
    // system log. Never fails outward.
    Q_INVOKABLE void appendLog(const QString& message, bool isError = false);
    // Empties the list in memory; the file keeps its lines.
    Q_INVOKABLE void clearLog();
    QString logFilePath() const { return m_log.filePath(); }
    // Waits until every logged line is in the file (tests, diagnostics export).
    void flushLog() { m_log.flush(); }

    // --- The command side ---------------------------------------------------------
    // Writes one frame to the command characteristic without awaiting a reply
    // (without response when the characteristic allows it) and logs it. Without a
    // peripheral or command characteristic it logs "命令通道未就绪" and writes nothing.
    Q_INVOKABLE void writeCommand(const QByteArray& frame);

    // Confirmed commands register here; the inbound path completes them.
    QivletResponseWaiters& responseWaiters() { return m_responseWaiters; }

    // The one pending wait for the acknowledgement (81) of a picture piece. The next
    // 81 reply takes it out and calls it with the reply's status.
    // Each stored waiter has its own id; clearing by id leaves a newer waiter alone.
    using DataAckWaiter = std::function<void(quint8 status)>;
    quint64 setDataAckWaiter(DataAckWaiter waiter);
    void clearDataAckWaiter() { m_dataAckWaiter = nullptr; }
    // False when that waiter was completed or replaced already.
    bool clearDataAckWaiter(quint64 id);
    bool hasDataAckWaiter() const { return static_cast<bool>(m_dataAckWaiter); }

    // The data channel of picture uploads.
    bool hasDataChannel() const { return m_dataChar.has_value() && !m_peripheral.isNull(); }
    BleCharacteristic::Properties dataCharacteristicProperties() const;
    // The longest value one write of `type` can carry on the connection (0 without one).
    int maximumWriteLength(BlePeripheral::WriteType type) const;
    // Writes one packet to the data characteristic; false without a data channel.
    bool writeDataPacket(const QByteArray& packet, BlePeripheral::WriteType type);

    // Set by the picture upload while it runs.
    void setUploadingOLED(bool uploading);

    // The periodic status query stays quiet while a confirmed command waits, while
    // an upload runs, and while any hold returned here is alive (a job whose
    // read-back must not see a status from before its own frames).
    using StatusQueryHold = std::shared_ptr<const void>;
    StatusQueryHold holdStatusQuery();
    bool isStatusQueryAllowed() const;

    // --- Keyboard jobs --------------------------------------------------------------
    // Everything that needs the keyboard's answers runs as a job on one queue, strictly
    // one job after another: picture uploads, confirmed sequences, picture-state reads
    // and the light-preset write and preview. A job asked for while the command
    // channel is not ready fails at once with channelNotReady (its completion runs
    // before the call returns, and its body never runs); so does a waiting job whose
    // turn comes while the channel is not ready. While a job runs, the
    // periodic status query stays quiet. Completions run on the GUI thread.
    using Completion = std::function<void(const std::optional<OLEDUploadError>& error)>;
    using ReplyCompletion = std::function<void(const KeyboardResult<QivletCommandResponse>& reply)>;
    using PictureStateCompletion = std::function<void(const KeyboardResult<QivletPictureState>& state)>;
    using OceanLightCompletion = std::function<void(const KeyboardResult<OceanLightCompatibilityResult>& result)>;
    // A job of its own steps: the body gets the running job, calls its operations
    // (which run at once, inside the job) and ends it with KeyboardJob::finish().
    // `completion` gets what finish() was given.
    using JobBody = std::function<void(const std::shared_ptr<KeyboardJob>& job)>;
    void enqueueKeyboardJob(JobBody body, Completion completion = nullptr);
    // The running job and those waiting behind it.
    int pendingKeyboardJobs() const { return m_jobs.pending(); }

    // Each of these is one job. See KeyboardJob for what each does.
    void writeCommandsConfirmingResponses(const QList<LabeledCommand>& commands,
                                          std::chrono::milliseconds interCommandDelay, Completion completion);
    void uploadOLEDFrames(const QList<QByteArray>& frames, int fps, quint8 mode, quint16 startIndex,
                          Completion completion);
    void readPictureState(quint8 mode, PictureStateCompletion completion);
    // Reads the picture state of modes 0-3 into keyboardPictureStates; a mode that
    // fails is logged and keeps its entry. Started once per connection; a successful
    // upload reads its own mode again (KeyboardJob::uploadOLEDFrames).
    void queryAllPictureStates();
    // The light-preset write: the configuration is published and stored first (it
    // stays so whatever the keyboard then does); then the preset's effect as the
    // light mapping of every state of modes 0-3, the brightness, a save to flash and
    // the effect shown, each confirmed and 50 ms apart, and the keyboard's status
    // read back and compared.
    void applyOceanLightConfig(const OceanLightConfig& config, OceanLightCompletion completion);
    // A live preview: brightness and effect shown; nothing published, stored, saved
    // or read back.
    void previewOceanLightCompatibility(const OceanLightConfig& config, OceanLightCompletion completion);

    // --- Keyboard operations without an answer ----------------------------------------
    // Fire and forget; without a command channel they do nothing (rename: logs).
    Q_INVOKABLE void previewLightEffect(quint8 effect);
    Q_INVOKABLE void setWorkMode(quint8 mode);
    // Renames the keyboard, then saves its configuration 100 ms later. With the command
    // channel ready, deviceName is at once the name as the keyboard keeps it (its first
    // 21 bytes); a rejection of the rename by the keyboard puts the earlier name back.
    Q_INVOKABLE void changeDeviceName(const QString& name);
    // The lever is never written to the keyboard; this only logs.
    Q_INVOKABLE void setSwitchStateViaBLE(quint8 state);

    // --- Inbound ------------------------------------------------------------------
    // A value of a subscribed or read characteristic, dispatched by characteristic.
    void handleNotification(const QBluetoothUuid& characteristic, const QByteArray& data);
    // One frame from the data or notify characteristic.
    void parseProtocolResponse(const QByteArray& data);

signals:
    void isScanningChanged();
    void isConnectedChanged();
    void deviceNameChanged();
    void batteryLevelChanged();
    void signalStrengthChanged();
    void firmwareMainVersionChanged();
    void firmwareSubVersionChanged();
    void firmwareRevisionChanged();
    void modelNumberChanged();
    void workModeChanged();
    void lightModeChanged();
    void switchStateChanged();
    void brightnessChanged();
    void bleConnectionStatusChanged();
    void bleDeviceUUIDChanged();
    void bluetoothPermissionGrantedChanged();
    void bluetoothPoweredOnChanged();
    void linkDiagnosticChanged();
    void isUploadingOLEDChanged();
    void oledUploadProgressChanged();
    void keyboardPictureStatesChanged();
    void magneticModuleStateChanged();
    void oceanLightConfigChanged();
    void commLogChanged();
    void dataCharReadyChanged();
    void commandCharReadyChanged();
    void notifyCharReadyChanged();
    void suppressAutomaticConnectionChanged();

    // Once per connection, when the data, command and notify characteristics are all
    // there; the after-connect status query has just been written.
    void allCharacteristicsReady();
    // The keyboard went away (the per-connection state is gone).
    void connectionLost();
    // Every status frame, after the published values were set.
    void deviceStatusReceived(const QivletDeviceStatus& status);

private:
    friend class KeyboardJob;
    friend class OLEDFrameUpload;
    struct StatusQueryRelease;
    struct ConfirmedCommand;

    // A confirmed command: the frame is written with a waiter for `expectedCommand`
    // stored in the same step; the reply with that byte or the time-out ends it. A
    // command for a byte that already has a waiter waits until that one ended.
    void sendCommandAwaitingResponse(const QByteArray& frame, quint8 expectedCommand,
                                     std::chrono::milliseconds timeout, ReplyCompletion completion);
    void startConfirmedCommand(std::shared_ptr<ConfirmedCommand> command);
    void endConfirmedCommand(const std::shared_ptr<ConfirmedCommand>& command,
                             const KeyboardResult<QivletCommandResponse>& result);
    void setOLEDUploadProgress(std::optional<OLEDUploadProgress> progress);
    void setKeyboardPictureState(int mode, const KeyboardPictureState& state);
    // A mode's picture state as read from the keyboard: published into
    // keyboardPictureStates and logged; a failed read is logged and keeps the entry.
    void recordPictureState(quint8 mode, const KeyboardResult<QivletPictureState>& state);

    template <typename T>
    void publish(T& field, const T& value, void (QivletBLEManager::*changed)(), bool always = false)
    {
        if (!always && field == value)
            return;
        field = value;
        emit(this->*changed)();
    }
    void setStatus(const QString& text) { publish(m_bleConnectionStatus, text, &QivletBLEManager::bleConnectionStatusChanged); }
    void setDiagnostic(LinkDiagnostic d) { publish(m_linkDiagnostic, d, &QivletBLEManager::linkDiagnosticChanged); }

    void createCentral();
    void adoptPeripheral(BlePeripheral* peripheral);
    void connectPeripheral(BlePeripheral* peripheral);
    // A keyboard the system holds connected with any of the keyboard's services.
    BlePeripheral* systemConnectedKeyboard() const;
    // The keyboard by its name (`name`: the one it goes by), or as the keyboard connected last.
    bool isKeyboard(const BlePeripheral* peripheral, const QString& name) const;
    // A reply to the rename ends the rename's wait; a rejection restores the earlier name.
    void settleRename(quint8 status);
    bool configServiceVisible(const BlePeripheral* peripheral) const;
    void endScanOnTimeout();
    void startReconnectTimer();
    void onReconnectTick();
    void onStatusTick();

    // Central events.
    void onCentralStateChanged(BleCentral::State state);
    void onPeripheralDiscovered(BlePeripheral* peripheral, const BleAdvertisement& advertisement);
    void onPeripheralConnected(BlePeripheral* peripheral);
    void onPeripheralConnectFailed(BlePeripheral* peripheral, const QString& error);
    void onPeripheralDisconnected(BlePeripheral* peripheral, const QString& error);
    // Peripheral events.
    void onServicesDiscovered();
    void onCharacteristicsDiscovered(const BleGattService& service);
    void onAllCharacteristicsReady();
    void onValueWritten(const BleCharacteristic& characteristic, const QString& error);

    BleTransport& m_transport;
    Scheduler& m_scheduler;
    UserDefaults& m_defaults;
    NotificationCenter& m_notifications;
    QivletLinkLog m_log;

    bool m_isScanning = false;
    bool m_isConnected = false;
    std::optional<QString> m_deviceName;
    int m_batteryLevel = 0;
    int m_signalStrength = 0;
    int m_firmwareMainVersion = 0;
    int m_firmwareSubVersion = 0;
    QString m_firmwareRevision = QStringLiteral("—");
    QString m_modelNumber = QStringLiteral("—");
    int m_workMode = 0;
    int m_lightMode = 0;
    int m_switchState = 0;
    int m_brightness = 35;
    QString m_bleConnectionStatus;
    QString m_bleDeviceUUID = QStringLiteral("—");
    bool m_bluetoothPermissionGranted = true;
    bool m_bluetoothPoweredOn = false;
    LinkDiagnostic m_linkDiagnostic = LinkDiagnostic::idle;
    bool m_isUploadingOLED = false;
    bool m_dataCharReady = false;
    bool m_commandCharReady = false;
    bool m_notifyCharReady = false;

    std::unique_ptr<BleCentral> m_central;
    QPointer<BlePeripheral> m_peripheral;
    std::optional<BleCharacteristic> m_dataChar;
    std::optional<BleCharacteristic> m_commandChar;
    std::optional<BleCharacteristic> m_notifyChar;
    std::optional<BleCharacteristic> m_batteryLevelChar;
    ScopedTimer m_rssiTimer;
    ScopedTimer m_autoReconnectTimer;
    ScopedTimer m_statusPollTimer;
    ScopedTimer m_scanTimeoutTimer;
    ScopedTimer m_connectRetryTimer;
    ScopedTimer m_disconnectRetryTimer;
    std::optional<QString> m_lastPeripheralUUID;  // this process only, never stored
    std::optional<QString> m_pairedIdentifier;    // stored: the keyboard connected last
    // The name shown before a rename the keyboard has not answered yet.
    std::optional<std::optional<QString>> m_nameBeforeRename;
    bool m_suppressAutomaticConnection = false;
    bool m_heldByAnotherCopy = false;
    bool m_didQueryAfterConnect = false;
    QivletResponseWaiters m_responseWaiters;
    DataAckWaiter m_dataAckWaiter;
    quint64 m_dataAckWaiterId = 0;
    quint64 m_nextDataAckWaiterId = 1;
    int m_statusQueryHolds = 0;
    std::map<quint8, std::deque<std::shared_ptr<ConfirmedCommand>>> m_deferredCommands;
    std::optional<OLEDUploadProgress> m_oledUploadProgress;
    QMap<int, KeyboardPictureState> m_keyboardPictureStates;
    MagneticModuleState m_magneticModuleState;
    OceanLightConfig m_oceanLightConfig;
    KeyboardJobQueue m_jobs;
    std::unique_ptr<QivletLiveState> m_liveState;  // last: it goes first
};
