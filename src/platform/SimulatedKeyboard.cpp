/*
 * Imitates the keyboard's firmware at the byte level. Writes enter through receive(): command
 * frames go to handleCommand(), which applies the configured faults, lets apply() check and
 * execute the command and then replies, while raw data goes to handleData() to fill picture
 * memory. Storing a picture piece takes two steps, a prepare command with address and length, then
 * the data. Everything sent back leaves as a notified signal, for one client or for all. The
 * settings, the picture memory and the one pending piece are shared by all clients.
 */
#include "platform/SimulatedKeyboard.h"

#include "platform/KeyboardFactoryConfiguration.h"
#include "platform/KeyboardGatt.h"

#include <algorithm>

namespace {

using namespace KeyboardGatt;
using Prop = BleCharacteristic::Property;

constexpr quint8 kHeader0 = 0xAA, kHeader1 = 0xBB, kTrailer0 = 0xCC, kTrailer1 = 0xDD;

constexpr quint8 kQueryStatus = 0x00;
constexpr quint8 kNameOrReadConfig = 0x01;
constexpr quint8 kReadConfig3 = 0x03;
constexpr quint8 kSaveConfig = 0x04;
constexpr quint8 kReadConfig5 = 0x05;
constexpr quint8 kKeyBinding = 0x73;
constexpr quint8 kPrepareWrite = 0x80;
constexpr quint8 kPieceAck = 0x81;
constexpr quint8 kUpdatePicture = 0x82;
constexpr quint8 kReadPicture = 0x83;
constexpr quint8 kLightMapping = 0x84;
constexpr quint8 kBrightness = 0x85;
constexpr quint8 kLightState = 0x90;
constexpr quint8 kPreviewEffect = 0x91;
constexpr quint8 kWorkMode = 0x92;

constexpr quint8 kSubMapping = 0x73, kSubMacro = 0x74, kSubDescription = 0x75;
constexpr int kMaxNameBytes = 21;
constexpr int kMaxDescriptionBytes = 20;
constexpr std::array<quint16, SimulatedKeyboard::kModes> kFactoryStarts{10, 80, 150, 220};

// The unsigned cast keeps bytes from 0x80 up from turning negative where char is signed.
quint8 byteAt(const QByteArray& bytes, qsizetype i) { return static_cast<quint8>(bytes.at(i)); }
// Low byte first: 34 12 reads as 0x1234. Callers must have checked the length.
quint16 u16At(const QByteArray& bytes, qsizetype i)
{
    return static_cast<quint16>(byteAt(bytes, i) | (byteAt(bytes, i + 1) << 8));
}
quint32 u32At(const QByteArray& bytes, qsizetype i)
{
    // Two little-endian halves, low half first: 78 56 34 12 gives 0x12345678.
    return static_cast<quint32>(u16At(bytes, i)) | (static_cast<quint32>(u16At(bytes, i + 2)) << 16);
}
void appendU16(QByteArray& bytes, quint16 v)
{
    bytes.append(static_cast<char>(v & 0xFF));
    bytes.append(static_cast<char>(v >> 8));
}
// Limits instead of wrapping: 300 becomes 255 and -5 becomes 0.
char byteOf(int v) { return static_cast<char>(static_cast<quint8>(std::clamp(v, 0, 255))); }

// Adds five bytes around the body: command 0x92 with body 01 becomes AA BB 92 01 CC DD.
QByteArray frame(quint8 command, const QByteArray& body)
{
    QByteArray out;
    out.reserve(body.size() + 5);
    out.append(static_cast<char>(kHeader0)).append(static_cast<char>(kHeader1)).append(static_cast<char>(command));
    out.append(body);
    out.append(static_cast<char>(kTrailer0)).append(static_cast<char>(kTrailer1));
    return out;
}

// Looks only at both ends, so CC DD may occur inside the payload. The minimum of five keeps header
// and trailer from overlapping and guarantees a command byte.
bool isFrame(const QByteArray& bytes)
{
    return bytes.size() >= 5 && byteAt(bytes, 0) == kHeader0 && byteAt(bytes, 1) == kHeader1
           && byteAt(bytes, bytes.size() - 2) == kTrailer0 && byteAt(bytes, bytes.size() - 1) == kTrailer1;
}

}  // namespace

SimulatedKeyboard::SimulatedKeyboard(QObject* parent) : QObject(parent)
{
    for (int m = 0; m < kModes; ++m) {
        // Only the start slot differs by mode; the other picture fields keep their defaults.
        m_pictures[m].start = kFactoryStarts[m];
        m_lightMappings[m] = KeyboardFactoryConfiguration::lightMapping(m);
        for (int k = 0; k < kKeysPerMode; ++k)
            m_keys[m][k] = KeyboardFactoryConfiguration::key(m, k);
    }
}

void SimulatedKeyboard::setAddress(const QString& address)
{
    m_address = address;
    emit presenceChanged();
}

void SimulatedKeyboard::setName(const QString& name)
{
    m_name = name;
    emit presenceChanged();
}

void SimulatedKeyboard::setAdvertisedName(std::optional<QString> name)
{
    m_advertisedName = std::move(name);
    emit presenceChanged();
}

QList<BleGattService> SimulatedKeyboard::services() const
{
    auto ch = [this](quint16 service, quint16 id, BleCharacteristic::Properties props) {
        const QBluetoothUuid u = uuid(id);
        // An override wins over the default properties. The list is built anew on each call, so
        // the change shows at the next discovery, while copies handed out earlier keep the old
        // value.
        return BleCharacteristic{uuid(service), u, m_propertyOverrides.value(u, props)};
    };
    return {
        {uuid(kConfigService),
         {ch(kConfigService, kDataCharacteristic, Prop::WriteWithoutResponse | Prop::Notify),
          ch(kConfigService, kInfoCharacteristic, Prop::Read),
          ch(kConfigService, kCommandCharacteristic, Prop::Write | Prop::WriteWithoutResponse),
          ch(kConfigService, kNotifyCharacteristic, Prop::Notify)}},
        {uuid(kBatteryService), {ch(kBatteryService, kBatteryLevelCharacteristic, Prop::Read | Prop::Notify)}},
        {uuid(kDeviceInfoService),
         {ch(kDeviceInfoService, kFirmwareRevisionCharacteristic, Prop::Read),
          ch(kDeviceInfoService, kModelNumberCharacteristic, Prop::Read)}},
        {uuid(kHidService), {}},
    };
}

std::optional<BleCharacteristic> SimulatedKeyboard::characteristic(const QBluetoothUuid& id) const
{
    for (const auto& service : services()) {
        for (const auto& c : service.characteristics) {
            if (c.uuid == id)
                return c;
        }
    }
    return std::nullopt;
}

void SimulatedKeyboard::setCharacteristicProperties(const QBluetoothUuid& id, BleCharacteristic::Properties properties)
{
    m_propertyOverrides.insert(id, properties);
}

void SimulatedKeyboard::setMaximumWriteLength(int withoutResponse) { m_maxWriteWithoutResponse = withoutResponse; }

void SimulatedKeyboard::setRssi(int rssi) { m_rssi = rssi; }

void SimulatedKeyboard::setAdvertising(bool advertising)
{
    m_advertising = advertising;
    emit presenceChanged();
}

void SimulatedKeyboard::setReachable(bool reachable)
{
    m_reachable = reachable;
    emit presenceChanged();
}

void SimulatedKeyboard::setSystemConnected(bool connected, bool configServiceVisible)
{
    m_systemConnected = connected;
    m_configServiceVisible = configServiceVisible;
    emit presenceChanged();
}

void SimulatedKeyboard::setFirmware(int main, int sub)
{
    m_firmwareMain = main;
    m_firmwareSub = sub;
    // Main 2 and sub 7 give "2.7.0", keeping the readable revision in step with the two bytes in
    // the status frame.
    m_firmwareRevision = QStringLiteral("%1.%2.0").arg(main).arg(sub);
    emit stateChanged();
}

SimulatedKeyboard::KeyBinding SimulatedKeyboard::keyBinding(int mode, int key) const
{
    if (mode < 0 || mode >= kModes || key < 0 || key >= kKeysPerMode)
        return {};
    return m_keys[mode][key];
}

QByteArray SimulatedKeyboard::lightMapping(int mode) const
{
    return mode >= 0 && mode < kModes ? m_lightMappings[mode] : QByteArray();
}

SimulatedKeyboard::PictureState SimulatedKeyboard::pictureState(int mode) const
{
    return mode >= 0 && mode < kModes ? m_pictures[mode] : PictureState{};
}

void SimulatedKeyboard::setPictureState(int mode, const PictureState& state)
{
    if (mode >= 0 && mode < kModes)
        m_pictures[mode] = state;
}

// The body starts directly with the battery level; unlike the frames from send(), it has no status
// byte.
QByteArray SimulatedKeyboard::statusFrame() const
{
    QByteArray body;
    body.append(byteOf(m_battery));
    // Sent as a signed byte in two's complement: -60 dBm becomes 0xC4.
    body.append(static_cast<char>(static_cast<qint8>(std::clamp(m_rssi, -128, 127))));
    body.append(byteOf(m_firmwareMain)).append(byteOf(m_firmwareSub));
    body.append(byteOf(m_workMode)).append(byteOf(m_lightMode)).append(byteOf(m_lever));
    // Makes the frame 13 bytes long instead of 12, so receivers have to go by its length.
    if (m_statusCarriesBrightness)
        body.append(byteOf(m_brightness));
    return frame(kQueryStatus, body);
}

void SimulatedKeyboard::moveLever(int position)
{
    m_lever = std::clamp(position, 0, 255);
    emit stateChanged();
    pushStatus();
}

void SimulatedKeyboard::pressModeKey(int mode)
{
    // An out-of-range mode is limited to the nearest valid one here, whereas the work mode command
    // refuses it.
    m_workMode = std::clamp(mode, 0, kModes - 1);
    emit stateChanged();
    pushStatus();
}

void SimulatedKeyboard::setBattery(int percent)
{
    m_battery = std::clamp(percent, 0, 100);
    emit stateChanged();
    // Goes out on the battery characteristic alone; the status frame shows the new level when it
    // is next sent.
    emit notified(kEveryClient, uuid(kBatteryLevelCharacteristic), QByteArray(1, byteOf(m_battery)));
}

void SimulatedKeyboard::pushStatus()
{
    emit notified(kEveryClient, uuid(kNotifyCharacteristic), statusFrame());
}

SimulatedKeyboard::ClientId SimulatedKeyboard::attachClient()
{
    // The counter only moves forward, so a write or reply meant for an old client cannot match a
    // newer one.
    const ClientId id = m_nextClient++;
    m_clients.append(id);
    emit presenceChanged();
    return id;
}

void SimulatedKeyboard::detachClient(ClientId client)
{
    if (m_clients.removeOne(client)) {
        // Any client that leaves discards the pending piece, even one prepared by another client.
        m_piece.reset();
        emit presenceChanged();
    }
}

void SimulatedKeyboard::receive(ClientId client, const QBluetoothUuid& characteristic, const QByteArray& value)
{
    // Recorded before any check, so malformed writes and those hit by a fault appear in
    // receivedFrames() as well. Writes to other characteristics are recorded and have no further
    // effect.
    m_received.append({client, characteristic, value});
    if (characteristic == uuid(kCommandCharacteristic))
        handleCommand(client, value);
    else if (characteristic == uuid(kDataCharacteristic))
        handleData(client, value);
}

QByteArray SimulatedKeyboard::read(const QBluetoothUuid& characteristic) const
{
    if (characteristic == uuid(kBatteryLevelCharacteristic))
        return QByteArray(1, byteOf(m_battery));
    if (characteristic == uuid(kFirmwareRevisionCharacteristic))
        return m_firmwareRevision.toUtf8();
    if (characteristic == uuid(kModelNumberCharacteristic))
        return m_modelNumber.toUtf8();
    if (characteristic == uuid(kInfoCharacteristic))
        return m_modelNumber.toUtf8() + ' ' + m_firmwareRevision.toUtf8();
    return {};
}

QList<QByteArray> SimulatedKeyboard::receivedFrames() const
{
    QList<QByteArray> frames;
    for (const auto& write : m_received) {
        if (write.characteristic == uuid(kCommandCharacteristic))
            frames.append(write.value);
    }
    return frames;
}

// The command is answered with this status and not carried out; a second call for the same command
// replaces the status.
void SimulatedKeyboard::rejectCommand(quint8 command, quint8 status) { m_rejected.insert(command, status); }

// Suppresses only the answer: the command is still carried out and changes the keyboard's state.
void SimulatedKeyboard::dropReplies(quint8 command)
{
    if (!m_dropped.contains(command))
        m_dropped.append(command);
}

void SimulatedKeyboard::dropAllReplies() { m_dropAll = true; }

// The counterpart of dropReplies(): the client is told Accepted, but nothing changes.
void SimulatedKeyboard::ignoreCommand(quint8 command)
{
    if (!m_ignored.contains(command))
        m_ignored.append(command);
}

void SimulatedKeyboard::disconnectOnCommand(quint8 command)
{
    if (!m_disconnectOn.contains(command))
        m_disconnectOn.append(command);
}

void SimulatedKeyboard::clearFaults()
{
    m_rejected.clear();
    m_dropped.clear();
    m_ignored.clear();
    m_dropAll = false;
    m_disconnectOn.clear();
}

void SimulatedKeyboard::disconnectAll()
{
    m_piece.reset();
    // The clients are not removed here; each connected peripheral reacts by detaching its own.
    emit disconnectRequested();
}

bool SimulatedKeyboard::repliesDropped(quint8 command) const { return m_dropAll || m_dropped.contains(command); }

void SimulatedKeyboard::handleCommand(ClientId client, const QByteArray& bytes)
{
    // Anything that is not a whole frame is ignored, as the firmware does.
    if (!isFrame(bytes))
        return;
    const quint8 command = byteAt(bytes, 2);
    // The faults are tried in a fixed order, disconnect, reject, ignore, so a command set up for
    // several gets the first. They also apply to the status query.
    if (m_disconnectOn.contains(command)) {
        disconnectAll();
        return;
    }
    if (m_rejected.contains(command)) {
        reply(client, command, m_rejected.value(command));
        return;
    }
    if (m_ignored.contains(command)) {
        reply(client, command, Accepted);
        return;
    }
    // Cuts off the three leading and two trailing bytes: AA BB 85 32 CC DD leaves 32.
    const QByteArray payload = bytes.mid(3, bytes.size() - 5);
    // Answered with the bare status frame instead of through reply(), so the check for dropped
    // replies is repeated here.
    if (command == kQueryStatus && payload.isEmpty()) {
        if (!repliesDropped(command))
            emit notified(client, uuid(kNotifyCharacteristic), statusFrame());
        return;
    }
    QByteArray replyPayload;
    const quint8 status = apply(client, command, payload, &replyPayload);
    reply(client, command, status, replyPayload);
    // Comes after the reply, so the client's answer is already on its way when observers react.
    // Accepted read commands emit it too.
    if (status == Accepted)
        emit stateChanged();
    // Tells every client about the new mode, after the sender's reply. This push is not held back
    // by dropReplies().
    if (status == Accepted && command == kWorkMode)
        pushStatus();
}

// Returns the status for the reply and fills `out` only for commands that read something. Each
// case checks length and arguments before it stores anything, so a refused command leaves the
// state as it was.
quint8 SimulatedKeyboard::apply(ClientId, quint8 command, const QByteArray& p, QByteArray* out)
{
    const auto size = p.size();
    switch (command) {
    case kNameOrReadConfig:
        // The same command reads and writes: without payload it returns the name, otherwise it
        // sets it.
        if (size == 0) {
            *out = m_name.toUtf8();
            return Accepted;
        }
        // The limit counts UTF-8 bytes, not characters: seven three-byte characters fill all 21.
        if (size > kMaxNameBytes)
            return BadLength;
        // A name cut inside a character keeps what decodes.
        m_name = QString::fromUtf8(p);
        emit presenceChanged();
        return Accepted;
    case kReadConfig3:
        if (size != 0)
            return BadLength;
        out->append(byteOf(m_workMode)).append(byteOf(m_brightness));
        return Accepted;
    case kReadConfig5:
        if (size != 0)
            return BadLength;
        *out = m_lightMappings[m_workMode];
        return Accepted;
    case kSaveConfig:
        if (size != 0)
            return BadLength;
        ++m_saveCount;
        return Accepted;
    case kKeyBinding: {
        if (size < 3)
            return BadLength;
        // Payload 73 00 02 04 sets the mapping of key 2 in mode 0 to the single byte 04. With only
        // the first three bytes the data is empty and clears that field.
        const quint8 sub = byteAt(p, 0), mode = byteAt(p, 1), key = byteAt(p, 2);
        if (mode >= kModes || key >= kKeysPerMode)
            return BadArgument;
        const QByteArray data = p.mid(3);
        KeyBinding& binding = m_keys[mode][key];
        if (sub == kSubMapping) {
            binding.hidCodes = data;
        } else if (sub == kSubMacro) {
            if (data.size() % 2 != 0)
                return BadLength;
            binding.macro = data;
        } else if (sub == kSubDescription) {
            if (data.size() > kMaxDescriptionBytes)
                return BadLength;
            // Without the cast, a byte such as 0xE9 would be negative where char is signed and
            // pass as ASCII.
            if (std::any_of(data.begin(), data.end(), [](char c) { return static_cast<quint8>(c) > 0x7F; }))
                return BadArgument;
            binding.description = data;
        } else {
            return BadArgument;
        }
        return Accepted;
    }
    case kPrepareWrite: {
        if (size != 7)
            return BadLength;
        const int length = u16At(p, 1);
        const quint32 address = u32At(p, 3);
        // Byte 0 must be zero; bytes 1-2 hold the length and bytes 3-6 the address.
        if (byteAt(p, 0) != 0 || length == 0 || length > kPieceBytes)
            return BadArgument;
        // Picture memory is addressed as one run of equal slots: address kSlotBytes + 10 means
        // offset 10 in slot 1.
        const quint32 slot = address / kSlotBytes;
        const quint32 offset = address % kSlotBytes;
        // A piece may end exactly at the end of its slot but not run into the next one, so
        // handleData() has only one slot to write.
        if (slot >= static_cast<quint32>(kSlotCount) || offset + static_cast<quint32>(length) > kSlotBytes)
            return OutOfRange;
        // Replaces a piece that was still incomplete, together with the bytes it had received. A
        // refused prepare leaves that piece standing.
        m_piece = PendingPiece{address, length, {}};
        return Accepted;
    }
    case kUpdatePicture: {
        if (size != 7)
            return BadLength;
        const quint8 mode = byteAt(p, 0);
        // Payload 01 50 00 0A 00 64 00 means mode 1, start slot 80, 10 frames and 100 ms between
        // them.
        const quint16 start = u16At(p, 1), count = u16At(p, 3), delay = u16At(p, 5);
        // Zero frames are accepted, a zero delay is not.
        if (mode >= kModes || count > kMaxFramesPerMode || delay == 0)
            return BadArgument;
        // The sum is computed as int, so it cannot wrap at 16 bits. A run ending in the last slot
        // still fits.
        if (start + count > kSlotCount)
            return OutOfRange;
        m_pictures[mode].start = start;
        m_pictures[mode].length = count;
        m_pictures[mode].intervalMs = delay;
        return Accepted;
    }
    case kReadPicture: {
        if (size != 1)
            return BadLength;
        const quint8 mode = byteAt(p, 0);
        if (mode >= kModes)
            return BadArgument;
        const PictureState& s = m_pictures[mode];
        // The answer is nine bytes: the mode and four 16-bit values. The last one, max, is not
        // changed by the update command.
        out->append(static_cast<char>(mode));
        appendU16(*out, s.start);
        appendU16(*out, s.length);
        appendU16(*out, s.intervalMs);
        appendU16(*out, s.max);
        return Accepted;
    }
    case kLightMapping: {
        // The exact length matters later: the light state command indexes the stored mapping
        // without checking its size.
        if (size != 1 + kLightStates)
            return BadLength;
        const quint8 mode = byteAt(p, 0);
        if (mode >= kModes)
            return BadArgument;
        m_lightMappings[mode] = p.mid(1);
        return Accepted;
    }
    case kBrightness: {
        if (size != 1)
            return BadLength;
        const quint8 value = byteAt(p, 0);
        // 0 and 101 are refused, not limited to the range.
        if (value < 1 || value > 100)
            return BadArgument;
        m_brightness = value;
        return Accepted;
    }
    case kLightState: {
        if (size != 1)
            return BadLength;
        const quint8 state = byteAt(p, 0);
        if (state >= kLightStates)
            return BadArgument;
        // The state is an index into the current mode's mapping: if that starts with 05 09, state
        // 1 selects light mode 9. The result is stored, so a later mode change does not recompute
        // it.
        m_lightMode = byteAt(m_lightMappings[m_workMode], state);
        return Accepted;
    }
    case kPreviewEffect:
        if (size != 1)
            return BadLength;
        // Takes any byte as the light mode directly, bypassing the mapping.
        m_lightMode = byteAt(p, 0);
        return Accepted;
    case kWorkMode: {
        if (size != 1)
            return BadLength;
        const quint8 mode = byteAt(p, 0);
        if (mode >= kModes)
            return BadArgument;
        m_workMode = mode;
        return Accepted;
    }
    case kQueryStatus:
        // Empty queries never get this far, since handleCommand() answers them.
        return BadLength;  // the status query carries no payload
    default:
        return UnknownCommand;
    }
}

void SimulatedKeyboard::handleData(ClientId client, const QByteArray& value)
{
    if (!m_piece) {
        reply(client, kPieceAck, NotPrepared);
        return;
    }
    m_piece->received.append(value);
    // Shorter writes are collected without an answer, so each piece gets one acknowledgement. For
    // a length of 50, writes of 20, 20 and 10 are acknowledged after the third.
    if (m_piece->received.size() < m_piece->length)
        return;
    // The piece is used up whatever the outcome, so after an error the client must prepare it
    // again.
    const PendingPiece piece = *std::exchange(m_piece, std::nullopt);
    if (m_rejected.contains(kPieceAck)) {
        reply(client, kPieceAck, m_rejected.value(kPieceAck));
        return;
    }
    // Writes of 20, 20 and 20 for a length of 50 overshoot to 60, and none of it is stored.
    if (piece.received.size() > piece.length) {
        reply(client, kPieceAck, BadLength);
        return;
    }
    // The prepare command has already checked the range, so slot and offset are valid here.
    const int slot = static_cast<int>(piece.address / kSlotBytes);
    const int offset = static_cast<int>(piece.address % kSlotBytes);
    QByteArray& memory = m_memory[slot];
    // Grows a slot only as far as needed and never shrinks it. Writing 50 bytes at offset 100 of
    // an empty slot makes it 150 long, with zeros in the first 100.
    if (memory.size() < offset + piece.length)
        memory.resize(offset + piece.length, '\0');
    std::copy(piece.received.begin(), piece.received.end(), memory.begin() + offset);
    reply(client, kPieceAck, Accepted);
}

void SimulatedKeyboard::reply(ClientId client, quint8 command, quint8 status, const QByteArray& payload)
{
    if (repliesDropped(command))
        return;
    // Piece acknowledgements travel on the data characteristic and all other replies on the notify
    // one, so a client needs both subscriptions.
    const quint16 channel = command == kPieceAck ? kDataCharacteristic : kNotifyCharacteristic;
    send(client, uuid(channel), command, status, payload);
}

void SimulatedKeyboard::send(ClientId client, const QBluetoothUuid& characteristic, quint8 command, quint8 status,
                             const QByteArray& payload)
{
    // The status byte precedes the payload, so a reply to command 0x03 reads AA BB 03, status,
    // mode, brightness, CC DD.
    emit notified(client, characteristic, frame(command, QByteArray(1, static_cast<char>(status)) + payload));
}
