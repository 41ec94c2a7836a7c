#pragma once

#include "platform/BleCharacteristic.h"
#include "platform/BleGattService.h"
#include "platform/KeyboardFactoryConfiguration.h"

#include <QBluetoothUuid>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

// The keyboard's firmware side, simulated: its GATT layout, its answers to every
// command frame, its state, and the moves a person makes on it (lever, mode key,
// battery). It knows nothing of transports: a transport hands it what a client
// wrote and forwards what it notifies. Every frame it receives is recorded, and
// faults can be injected for tests.
//
// Frames are AA BB <command> <payload> CC DD. Replies carry the command byte and
// a status (00 accepted); the status query is answered with a status frame.
// Replies go to the client that sent the command; status frames pushed because
// the lever or the work mode moved go to every client.
class SimulatedKeyboard : public QObject {
    Q_OBJECT
public:
    using ClientId = quint32;
    static constexpr ClientId kEveryClient = 0;

    // Status bytes of the simulated firmware's replies.
    enum Status : quint8 {
        Accepted = 0x00,
        BadArgument = 0x01,
        BadLength = 0x02,
        NotPrepared = 0x03,   // picture data without a prepare-write
        OutOfRange = 0x04,    // address or slots beyond the picture memory
        UnknownCommand = 0xFE,
        Injected = 0xE1,      // default status of an injected rejection
    };

    static constexpr int kModes = KeyboardFactoryConfiguration::kModes;
    static constexpr int kKeysPerMode = KeyboardFactoryConfiguration::kKeysPerMode;
    static constexpr int kLightStates = 9;
    static constexpr int kSlotBytes = 28672;
    static constexpr int kPieceBytes = 4096;
    static constexpr int kSlotCount = 290;
    static constexpr int kMaxFramesPerMode = 70;

    using KeyBinding = KeyboardFactoryConfiguration::Key;
    struct PictureState {
        quint16 start = 0;
        quint16 length = 0;
        quint16 intervalMs = 100;
        quint16 max = kMaxFramesPerMode;
        bool operator==(const PictureState&) const = default;
    };
    struct ReceivedWrite {
        ClientId client = 0;
        QBluetoothUuid characteristic;
        QByteArray value;
    };

    explicit SimulatedKeyboard(QObject* parent = nullptr);

    // --- Identity and GATT layout -------------------------------------------------
    QString address() const { return m_address; }
    void setAddress(const QString& address);
    // The device name; the rename command changes it.
    QString name() const { return m_name; }
    void setName(const QString& name);
    // The local name in advertisements; the device name unless set.
    QString advertisedName() const { return m_advertisedName.value_or(m_name); }
    void setAdvertisedName(std::optional<QString> name);
    QList<BleGattService> services() const;
    std::optional<BleCharacteristic> characteristic(const QBluetoothUuid& uuid) const;
    void setCharacteristicProperties(const QBluetoothUuid& uuid, BleCharacteristic::Properties properties);
    int maximumWriteLength(bool withResponse) const { return withResponse ? 512 : m_maxWriteWithoutResponse; }
    void setMaximumWriteLength(int withoutResponse);
    int rssi() const { return m_rssi; }
    void setRssi(int rssi);

    // --- Presence as the host sees it ---------------------------------------------
    bool isAdvertising() const { return m_advertising; }
    void setAdvertising(bool advertising);
    bool isReachable() const { return m_reachable; }
    void setReachable(bool reachable);
    // Held connected by the system (through its HID link) before any client connects;
    // `configServiceVisible` false hides service 7340 from that view.
    bool isSystemConnected() const { return m_systemConnected; }
    bool isConfigServiceVisibleToSystem() const { return m_configServiceVisible; }
    void setSystemConnected(bool connected, bool configServiceVisible = true);

    // --- Firmware state -----------------------------------------------------------
    int battery() const { return m_battery; }
    int firmwareMain() const { return m_firmwareMain; }
    int firmwareSub() const { return m_firmwareSub; }
    void setFirmware(int main, int sub);
    int workMode() const { return m_workMode; }
    int lightMode() const { return m_lightMode; }
    int lever() const { return m_lever; }
    int brightness() const { return m_brightness; }
    QString firmwareRevision() const { return m_firmwareRevision; }
    QString modelNumber() const { return m_modelNumber; }
    // A key's binding in a mode: what was written, else the factory one
    // (KeyboardFactoryConfiguration). A pressed key plays its macro, else its shortcut.
    KeyBinding keyBinding(int mode, int key) const;
    QByteArray lightMapping(int mode) const;
    PictureState pictureState(int mode) const;
    void setPictureState(int mode, const PictureState& state);
    // The bytes written into a frame slot (empty when nothing was written there).
    QByteArray pictureSlot(int slot) const { return m_memory.value(slot); }
    int saveCount() const { return m_saveCount; }
    // Status frames of 12 bytes, without the brightness byte, as older firmware sends.
    void setStatusCarriesBrightness(bool carries) { m_statusCarriesBrightness = carries; }
    QByteArray statusFrame() const;

    // --- Moves on the keyboard itself (each pushes a status frame or battery value)
    void moveLever(int position);
    void pressModeKey(int mode);
    void setBattery(int percent);

    // --- The link's side ----------------------------------------------------------
    // Each connection of a client is attached while it lasts; its id addresses replies.
    ClientId attachClient();
    void detachClient(ClientId client);
    int connectedClients() const { return static_cast<int>(m_clients.size()); }
    // A client wrote `value` to `characteristic`.
    void receive(ClientId client, const QBluetoothUuid& characteristic, const QByteArray& value);
    // The value a client reads from `characteristic` (empty for one that cannot be read).
    QByteArray read(const QBluetoothUuid& characteristic) const;

    // Every write to the command characteristic, in order, malformed ones included.
    QList<QByteArray> receivedFrames() const;
    // Every write, data packets included.
    const QList<ReceivedWrite>& receivedWrites() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    // --- Faults -------------------------------------------------------------------
    // Answer the command byte with `status` and leave the state unchanged (81: the
    // acknowledgement of a picture piece).
    void rejectCommand(quint8 command, quint8 status = Injected);
    // Apply the command but send no reply (81: no acknowledgement of pieces).
    void dropReplies(quint8 command);
    void dropAllReplies();
    // Answer the command byte as accepted but leave the state unchanged (a keyboard
    // that confirms a light frame and then reports its old light).
    void ignoreCommand(quint8 command);
    // Drop every link when this command byte arrives, before handling it.
    void disconnectOnCommand(quint8 command);
    void clearFaults();
    // Drop every link now.
    void disconnectAll();

signals:
    void notified(SimulatedKeyboard::ClientId target, const QBluetoothUuid& characteristic, const QByteArray& value);
    void disconnectRequested();
    // Identity or presence changed (name, advertising, reachability, system link).
    void presenceChanged();
    // Something in the firmware state changed.
    void stateChanged();

private:
    struct PendingPiece {
        quint32 address = 0;
        int length = 0;
        QByteArray received;
    };

    void handleCommand(ClientId client, const QByteArray& frame);
    void handleData(ClientId client, const QByteArray& value);
    quint8 apply(ClientId client, quint8 command, const QByteArray& payload, QByteArray* replyPayload);
    void reply(ClientId client, quint8 command, quint8 status, const QByteArray& payload = {});
    void send(ClientId client, const QBluetoothUuid& characteristic, quint8 command, quint8 status,
              const QByteArray& payload);
    void pushStatus();
    bool repliesDropped(quint8 command) const;

    QString m_address = QStringLiteral("C0:DE:51:4B:00:01");
    QString m_name = QStringLiteral("Qivlet Keyboard");
    std::optional<QString> m_advertisedName;
    QHash<QBluetoothUuid, BleCharacteristic::Properties> m_propertyOverrides;
    int m_maxWriteWithoutResponse = 182;
    int m_rssi = -52;
    bool m_advertising = true;
    bool m_reachable = true;
    bool m_systemConnected = false;
    bool m_configServiceVisible = true;

    int m_battery = 87;
    int m_firmwareMain = 1;
    int m_firmwareSub = 6;
    int m_workMode = 0;
    int m_lightMode = 0;
    int m_lever = 0;
    int m_brightness = KeyboardFactoryConfiguration::kBrightness;
    QString m_firmwareRevision = QStringLiteral("1.6.0");
    QString m_modelNumber = QStringLiteral("QK-2");
    std::array<std::array<KeyBinding, kKeysPerMode>, kModes> m_keys{};
    std::array<QByteArray, kModes> m_lightMappings;
    std::array<PictureState, kModes> m_pictures{};
    QHash<int, QByteArray> m_memory;
    std::optional<PendingPiece> m_piece;
    int m_saveCount = 0;
    bool m_statusCarriesBrightness = true;

    QList<ClientId> m_clients;
    ClientId m_nextClient = 1;
    QList<ReceivedWrite> m_received;
    QHash<quint8, quint8> m_rejected;
    QList<quint8> m_dropped;
    QList<quint8> m_ignored;
    bool m_dropAll = false;
    QList<quint8> m_disconnectOn;
};
