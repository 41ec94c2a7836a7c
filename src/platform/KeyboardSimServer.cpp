/*
 * Serves one simulated keyboard to several local clients, as JSON objects, one to a line, over a
 * Unix socket. Bytes go from readFrom(), which cuts them into lines, to handle(), which plays the
 * Bluetooth link, and from there to control() for the operations that steer the simulation. The
 * way back is the keyboard's signals, which the constructor turns into events for the clients. A
 * client's link number ties the two sides together: 0 means not connected, and a connect waits as
 * a flag until the keyboard is reachable. Clients leave only through drop(), which also deletes
 * them, so code that may have led there must look the client up again.
 */
#include "platform/KeyboardSimServer.h"

#include "platform/KeyboardGatt.h"
#include "platform/KeyboardSimWire.h"
#include "platform/UnixPeer.h"
#include "foundation/UnixSocketClient.h"

#include <QFile>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 1,048,576 bytes: how much of a line may pile up before its newline arrives.
constexpr qsizetype kMaxLine = 1 << 20;
const QString kNotConnected = QStringLiteral("The peripheral is not connected.");

using Wire = QJsonObject;

}  // namespace

KeyboardSimServer::KeyboardSimServer(SimulatedKeyboard& keyboard, QObject* parent)
    : QObject(parent), m_keyboard(keyboard), m_server(new QLocalServer(this))
{
    // Limits the socket file to this user; accept() checks the user of each peer as well.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &KeyboardSimServer::accept);
    connect(&keyboard, &SimulatedKeyboard::notified, this,
            [this](SimulatedKeyboard::ClientId target, const QBluetoothUuid& uuid, const QByteArray& value) {
                // A value reaches a client only when it is linked, is the target (or the target is
                // every client) and has subscribed to that characteristic; otherwise it is passed
                // over without a word.
                for (Client* c : std::as_const(m_clients)) {
                    if (c->link == 0 || (target != SimulatedKeyboard::kEveryClient && target != c->link)
                        || !c->subscribed.contains(uuid))
                        continue;
                    send(c, {{"ev", "value"}, {"char", KeyboardGatt::uuidText(uuid)}, {"value", KeyboardSimWire::hex(value)}});
                }
            });
    connect(&keyboard, &SimulatedKeyboard::disconnectRequested, this, [this] {
        for (Client* c : std::as_const(m_clients)) {
            if (c->link == 0)
                continue;
            // The link is given up before the event goes out, so that the client is already
            // unconnected here when it reads the news and may ask for a new connect.
            unlink(c);
            send(c, {{"ev", "disconnected"}, {"error", "The connection timed out unexpectedly."}});
        }
    });
    connect(&keyboard, &SimulatedKeyboard::presenceChanged, this, [this] {
        // Presence goes to every client, linked or not, so that one still looking for the keyboard
        // hears of it too.
        const QJsonObject device = KeyboardSimWire::deviceToJson(m_keyboard);
        for (Client* c : std::as_const(m_clients))
            send(c, {{"ev", "device"}, {"device", device}});
        // The change may have made the keyboard reachable, which is what waiting connects need.
        completePendingConnects();
    });
}

KeyboardSimServer::~KeyboardSimServer()
{
    // Dropping a linked client calls into the keyboard, so the keyboard must outlive the server.
    close();
}

// Takes over the path only when nothing stands there or a dead socket of this user does. On
// failure the reason is written through `error`, which must not be null.
bool KeyboardSimServer::listen(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0) {
        // lstat() does not follow links, so a symbolic link counts as something other than a
        // socket and is left in place, even when it points to one.
        if (info.st_uid != ::getuid() || !S_ISSOCK(info.st_mode)) {
            *error = QStringLiteral("%1 exists and is not a socket of ours; leaving it alone").arg(path);
            return false;
        }
        // A socket file outlives a server that crashed, so its presence proves nothing; only an
        // answer to the probe shows that somebody still serves it.
        if (UnixSocketClient::probe(path).ok()) {
            *error = QStringLiteral("a simulated keyboard already serves %1").arg(path);
            return false;
        }
        // Binding to a path that still exists would fail, so the leftover has to go first.
        QFile::remove(path);  // a stale socket of our own
    }
    if (!m_server->listen(path)) {
        *error = m_server->errorString();
        return false;
    }
    ::chmod(native.constData(), 0600);
    m_path = path;
    return true;
}

void KeyboardSimServer::close()
{
    // drop() takes the client out of the list, so the first one is fetched anew each time instead
    // of walking a list that shrinks.
    while (!m_clients.isEmpty())
        drop(m_clients.first());
    if (m_server->isListening())
        m_server->close();  // removes the socket file
}

void KeyboardSimServer::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied here.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!UnixPeer::isOwnUser(socket->socketDescriptor())) {
            emit logLine(QStringLiteral("refused a client of another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A new client starts without a link; it can steer the simulation at once but must send
        // "connect" before it can read or write.
        auto* client = new Client{socket, {}, 0, false, {}};
        m_clients.append(client);
        // The lambda keeps the socket and not the client, which drop() may have deleted by the
        // time bytes arrive.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (Client* c = find(socket))
                readFrom(c);
        });
        // A write to a client that died unnoticed ends its socket inside send(), in the
        // midst of a walk over the clients: it goes from the event loop, never there.
        connect(
            socket, &QLocalSocket::disconnected, this,
            [this, socket = QPointer<QLocalSocket>(socket)] {
                // The queued call may run after drop() has released the socket, or while its
                // deletion is still due: the first leaves the pointer null, the second is caught
                // by find().
                if (Client* c = socket ? find(socket) : nullptr)
                    drop(c);
            },
            Qt::QueuedConnection);
    }
}

// Compares addresses only and never looks into the socket, so it can be asked about a client that
// has just been dropped.
KeyboardSimServer::Client* KeyboardSimServer::find(QLocalSocket* socket)
{
    for (Client* c : std::as_const(m_clients)) {
        if (c->socket == socket)
            return c;
    }
    return nullptr;
}

void KeyboardSimServer::readFrom(Client* client)
{
    QLocalSocket* socket = client->socket;
    client->buffer.append(socket->readAll());
    qsizetype newline;
    // Reads do not follow line ends: after "{..}\n{.." the first object is handled and the rest
    // stays in the buffer until its newline comes.
    while ((newline = client->buffer.indexOf('\n')) >= 0) {
        const QByteArray line = client->buffer.left(newline);
        // Taken out before it is handled, since the client and its buffer may be gone afterwards.
        client->buffer.remove(0, newline + 1);
        const auto message = KeyboardSimWire::decode(line);
        if (!message) {
            // A bad line costs only an error answer; the lines after it are still handled.
            send(client, {{"ok", false}, {"error", "not a JSON object"}});
            continue;
        }
        handle(client, *message);
        // Asked by socket, because `client` itself may dangle at this point.
        if (!find(socket))
            return;  // dropped while handling
    }
    // Only the unfinished rest is measured, so many short lines arriving together never trip the
    // limit.
    if (client->buffer.size() > kMaxLine) {
        emit logLine(QStringLiteral("dropped a client whose line grew too long"));
        drop(client);
    }
}

// Link operations are answered with "ev" events, as a Bluetooth stack would report them; all
// others go to control(), which needs no link and gives an "ok" answer.
void KeyboardSimServer::handle(Client* client, const QJsonObject& message)
{
    const QString op = message.value("op").toString();
    const QBluetoothUuid uuid = KeyboardGatt::uuidFromText(message.value("char").toString());
    if (op == QLatin1String("hello")) {
        send(client, {{"ev", "hello"}, {"device", KeyboardSimWire::deviceToJson(m_keyboard)}});
    } else if (op == QLatin1String("connect")) {
        // A connect on a link that already exists is ignored and gets no answer.
        if (client->link == 0) {
            client->connectPending = true;
            // Answers at once when the keyboard is reachable; otherwise the flag stays set until
            // presence changes or the client cancels.
            completePendingConnects();
        }
    } else if (op == QLatin1String("cancel")) {
        // Ends a waiting connect as well as a live link, and answers "disconnected" with an empty
        // error even when there was neither.
        client->connectPending = false;
        unlink(client);
        send(client, {{"ev", "disconnected"}, {"error", ""}});
    } else if (op == QLatin1String("discover")) {
        if (client->link == 0)
            send(client, {{"ev", "services"}, {"error", kNotConnected}});
        else
            send(client, {{"ev", "services"}, {"services", KeyboardSimWire::servicesToJson(m_keyboard.services())}});
    } else if (op == QLatin1String("write")) {
        const bool response = message.value("response").toBool();
        if (client->link == 0) {
            // Without a link, a write that asked for no response is lost silently.
            if (response)
                send(client, {{"ev", "written"}, {"char", message.value("char")}, {"error", kNotConnected}});
            return;
        }
        // Acknowledged before the keyboard gets the bytes: receive() may send values or drop the
        // link straight away, and the client should see "written" ahead of those.
        if (response)
            send(client, {{"ev", "written"}, {"char", message.value("char")}, {"error", ""}});
        m_keyboard.receive(client->link, uuid, KeyboardSimWire::bytes(message.value("value").toString()));
    } else if (op == QLatin1String("read")) {
        const auto characteristic = m_keyboard.characteristic(uuid);
        QString error;
        // The missing link is reported ahead of a missing or unreadable characteristic, and on
        // either error the keyboard is not read and the value stays empty.
        if (client->link == 0)
            error = kNotConnected;
        else if (!characteristic || !(characteristic->properties & BleCharacteristic::Read))
            error = QStringLiteral("Reading is not permitted.");
        send(client, {{"ev", "value"},
                      {"char", message.value("char")},
                      {"value", error.isEmpty() ? KeyboardSimWire::hex(m_keyboard.read(uuid)) : QString()},
                      {"error", error}});
    } else if (op == QLatin1String("subscribe")) {
        if (client->link == 0)
            return;
        // Anything but a true "on", a missing one included, ends the subscription.
        if (message.value("on").toBool())
            client->subscribed.insert(uuid);
        else
            client->subscribed.remove(uuid);
    } else if (op == QLatin1String("rssi")) {
        if (client->link == 0)
            send(client, {{"ev", "rssi"}, {"value", 0}, {"error", kNotConnected}});
        else
            send(client, {{"ev", "rssi"}, {"value", m_keyboard.rssi()}, {"error", ""}});
    } else {
        send(client, control(op, message));
    }
}

QJsonObject KeyboardSimServer::control(const QString& op, const QJsonObject& message)
{
    const QJsonValue value = message.value("value");
    // A missing, non-numeric or fractional value becomes -1, which lies below every range checked
    // here; `command` works the same way.
    const int number = value.toInt(-1);
    const int command = message.value("cmd").toInt(-1);
    auto fail = [](const QString& error) { return QJsonObject{{"ok", false}, {"error", error}}; };
    auto needs = [&](int low, int high) { return value.isDouble() && number >= low && number <= high; };

    if (op == QLatin1String("lever")) {
        if (!needs(0, 255))
            return fail(QStringLiteral("lever wants a position of 0-255"));
        m_keyboard.moveLever(number);
    } else if (op == QLatin1String("mode")) {
        if (!needs(0, SimulatedKeyboard::kModes - 1))
            return fail(QStringLiteral("mode wants a mode slot of 0-3"));
        m_keyboard.pressModeKey(number);
    } else if (op == QLatin1String("name")) {
        // Renamed by someone else (another computer): advertised under the new name from now on.
        if (!value.isString() || value.toString().isEmpty())
            return fail(QStringLiteral("name wants a name"));
        // After this answer: the new name goes to every client, this one too.
        QMetaObject::invokeMethod(
            this, [this, name = value.toString()] { m_keyboard.setName(name); }, Qt::QueuedConnection);
    } else if (op == QLatin1String("battery")) {
        if (!needs(0, 100))
            return fail(QStringLiteral("battery wants a percentage of 0-100"));
        m_keyboard.setBattery(number);
    } else if (op == QLatin1String("picture")) {
        // The stored animation of a mode: its frame count, in the mode's own slots.
        const int mode = message.value("mode").toInt(-1);
        if (mode < 0 || mode >= SimulatedKeyboard::kModes || !needs(0, SimulatedKeyboard::kMaxFramesPerMode))
            return fail(QStringLiteral("picture wants a mode slot of 0-3 and a frame count of 0-%1").arg(SimulatedKeyboard::kMaxFramesPerMode));
        // Starts from the present state, so that anything not set below is kept.
        SimulatedKeyboard::PictureState state = m_keyboard.pictureState(mode);
        // The modes' blocks follow one another from slot 10: mode 0 starts at 10, mode 2 at 10
        // plus twice kMaxFramesPerMode. The start is set even for a count of 0.
        state.start = quint16(10 + SimulatedKeyboard::kMaxFramesPerMode * mode);
        state.length = quint16(number);
        m_keyboard.setPictureState(mode, state);
    } else if (op == QLatin1String("frames")) {
        QJsonArray frames;
        for (const auto& frame : m_keyboard.receivedFrames())
            frames.append(KeyboardSimWire::hex(frame));
        return {{"ok", true}, {"frames", frames}};
    } else if (op == QLatin1String("state")) {
        QJsonObject state = KeyboardSimWire::deviceToJson(m_keyboard);
        state.insert("battery", m_keyboard.battery());
        state.insert("workMode", m_keyboard.workMode());
        state.insert("lightMode", m_keyboard.lightMode());
        state.insert("lever", m_keyboard.lever());
        state.insert("brightness", m_keyboard.brightness());
        state.insert("saveCount", m_keyboard.saveCount());
        return {{"ok", true}, {"state", state}};
    } else if (op == QLatin1String("key")) {
        // What a key of the current mode sends when pressed (the caller plays it).
        const int key = message.value("key").toInt(-1);
        if (key < 0 || key >= SimulatedKeyboard::kKeysPerMode)
            return fail(QStringLiteral("key wants a key index of 0-%1").arg(SimulatedKeyboard::kKeysPerMode - 1));
        // Looks up the binding in the mode the keyboard is in now, so the same index may answer
        // differently after "mode".
        const SimulatedKeyboard::KeyBinding binding = m_keyboard.keyBinding(m_keyboard.workMode(), key);
        return {{"ok", true},
                {"key", QJsonObject{{"hidCodes", QString::fromLatin1(binding.hidCodes.toHex())},
                                    {"macro", QString::fromLatin1(binding.macro.toHex())}}}};
    } else if (op == QLatin1String("reject")) {
        if (command < 0 || command > 255)
            return fail(QStringLiteral("reject wants a command byte"));
        // A request without a "status" uses Injected.
        m_keyboard.rejectCommand(static_cast<quint8>(command),
                                 static_cast<quint8>(message.value("status").toInt(SimulatedKeyboard::Injected)));
    } else if (op == QLatin1String("drop")) {
        // No "cmd" reads as -1 and means all replies, so here, unlike in the other faults, it is
        // not an error; 256 and above are refused.
        if (command < 0)
            m_keyboard.dropAllReplies();
        else if (command <= 255)
            m_keyboard.dropReplies(static_cast<quint8>(command));
        else
            return fail(QStringLiteral("drop wants a command byte"));
    } else if (op == QLatin1String("ignore")) {
        if (command < 0 || command > 255)
            return fail(QStringLiteral("ignore wants a command byte"));
        m_keyboard.ignoreCommand(static_cast<quint8>(command));
    } else if (op == QLatin1String("disconnectOn")) {
        if (command < 0 || command > 255)
            return fail(QStringLiteral("disconnectOn wants a command byte"));
        m_keyboard.disconnectOnCommand(static_cast<quint8>(command));
    } else if (op == QLatin1String("clearFaults")) {
        m_keyboard.clearFaults();
    } else if (op == QLatin1String("kick")) {
        // Reachability is left alone, unlike with "away", so clients may connect again at once.
        m_keyboard.disconnectAll();
    } else if (op == QLatin1String("away") || op == QLatin1String("back")) {
        // Switched off or carried off: every link drops, and no connection is made until it
        // is back. After this answer, as the news goes to every client, this one too.
        QMetaObject::invokeMethod(
            this,
            [this, back = op == QLatin1String("back")] {
                m_keyboard.setReachable(back);
                m_keyboard.setAdvertising(back);
                if (!back)
                    m_keyboard.disconnectAll();
            },
            Qt::QueuedConnection);
    } else {
        // A message without "op" ends here too, with an empty name in the error.
        return fail(QStringLiteral("unknown operation \"%1\"").arg(op));
    }
    return {{"ok", true}};
}

void KeyboardSimServer::completePendingConnects()
{
    // Waiting clients keep their flag and hear nothing; no timeout ends the wait.
    if (!m_keyboard.isReachable())
        return;
    for (Client* c : std::as_const(m_clients)) {
        if (!c->connectPending)
            continue;
        // Cleared before attaching, so that a nested call would not give the client a second link.
        c->connectPending = false;
        c->link = m_keyboard.attachClient();
        // Subscriptions belong to one link and must be asked for again after each connect.
        c->subscribed.clear();
        send(c, {{"ev", "connected"},
                 {"maxWriteWithResponse", m_keyboard.maximumWriteLength(true)},
                 {"maxWriteWithoutResponse", m_keyboard.maximumWriteLength(false)}});
    }
}

void KeyboardSimServer::send(Client* client, const QJsonObject& message)
{
    if (client->socket->state() != QLocalSocket::ConnectedState)
        return;  // gone, and dropped soon
    client->socket->write(KeyboardSimWire::encode(message));
    // Pushes the line out now instead of leaving it to the event loop.
    client->socket->flush();
}

void KeyboardSimServer::unlink(Client* client)
{
    if (client->link == 0)
        return;
    // Zeroed before the keyboard is told, so that a signal raised by detachClient() finds the
    // client unlinked and a second unlink() does nothing.
    const auto link = std::exchange(client->link, 0);
    client->subscribed.clear();
    m_keyboard.detachClient(link);
}

// Deletes the client, so the caller must not touch it afterwards.
void KeyboardSimServer::drop(Client* client)
{
    // Out of the list first, so that nothing set off by the steps below still sends to it.
    m_clients.removeOne(client);
    client->connectPending = false;
    unlink(client);
    // Cut off before abort(), which would otherwise report the disconnection back here.
    client->socket->disconnect(this);
    client->socket->abort();
    // Left to the event loop because drop() can run inside this socket's own readyRead signal.
    client->socket->deleteLater();
    delete client;
}
