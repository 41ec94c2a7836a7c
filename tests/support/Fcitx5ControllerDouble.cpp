/*
 * Serves an object on the session bus that answers input method calls from `current` and
 * `available`. Each D-Bus slot hands its message and a function that builds the reply to
 * received(), which logs the call and queues both. answerNext() sends the oldest reply, at once
 * or, while `holdsReplies` is set, when it is called. A reply is built only on sending, so it
 * shows the state of that moment.
 */
#include "support/Fcitx5ControllerDouble.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace {

struct InputMethodEntry {
    QString uniqueName, name, nativeName, icon, label, language;
    bool configurable = false;
};

// Field order fixes the wire signature (ssssssb), so it must match operator>>.
QDBusArgument& operator<<(QDBusArgument& argument, const InputMethodEntry& entry)
{
    argument.beginStructure();
    argument << entry.uniqueName << entry.name << entry.nativeName << entry.icon << entry.label << entry.language
             << entry.configurable;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, InputMethodEntry& entry)
{
    argument.beginStructure();
    argument >> entry.uniqueName >> entry.name >> entry.nativeName >> entry.icon >> entry.label >> entry.language
        >> entry.configurable;
    argument.endStructure();
    return argument;
}

}  // namespace

Q_DECLARE_METATYPE(InputMethodEntry)

Fcitx5ControllerDouble::Fcitx5ControllerDouble(QString service)
    : m_service(std::move(service)), m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_service))
{
    qDBusRegisterMetaType<InputMethodEntry>();
    qDBusRegisterMetaType<QList<InputMethodEntry>>();
    // The object goes up before the service name, so whoever sees the name finds the object.
    m_registered = m_bus.isConnected()
                && m_bus.registerObject(QStringLiteral("/controller"), this, QDBusConnection::ExportAllSlots)
                && m_bus.registerService(m_service);
}

Fcitx5ControllerDouble::~Fcitx5ControllerDouble() { unregister(); }

void Fcitx5ControllerDouble::unregister()
{
    if (!m_bus.isConnected())
        return;
    m_bus.unregisterService(m_service);
    m_bus.unregisterObject(QStringLiteral("/controller"));
    QDBusConnection::disconnectFromBus(m_service);
    // Drops this handle to the closed bus; a second call, such as the destructor's, then returns
    // early.
    m_bus = QDBusConnection(QString());
    m_registered = false;
}

void Fcitx5ControllerDouble::received(const QDBusMessage& message,
                                      std::function<QDBusMessage(const QDBusMessage&)> reply)
{
    calls.append(message.member());
    // Otherwise QtDBus would send its own empty reply when the slot returns.
    message.setDelayedReply(true);
    m_held.append({message, std::move(reply)});
    if (!holdsReplies)
        answerNext();
}

void Fcitx5ControllerDouble::answerNext()
{
    if (m_held.isEmpty())
        return;
    const Held held = m_held.takeFirst();
    m_bus.send(held.reply(held.message));
}

void Fcitx5ControllerDouble::CurrentInputMethod(const QDBusMessage& message)
{
    received(message, [this](const QDBusMessage& call) { return call.createReply(current); });
}

void Fcitx5ControllerDouble::AvailableInputMethods(const QDBusMessage& message)
{
    received(message, [this](const QDBusMessage& call) {
        QList<InputMethodEntry> entries;
        for (const QString& id : std::as_const(available))
            entries.append({id, id, id, {}, {}, QStringLiteral("zh_CN"), false});
        return call.createReply(QVariant::fromValue(entries));
    });
}

void Fcitx5ControllerDouble::SetCurrentIM(const QString& id, const QDBusMessage& message)
{
    received(message, [this, id](const QDBusMessage& call) {
        // An id not in the list, or "hangul", leaves `current` alone but gets the same empty
        // reply: with "pinyin" current, asking for "hangul" succeeds and the next query still says
        // "pinyin".
        if (available.contains(id) && id != QLatin1String("hangul"))
            current = id;
        return call.createReply();
    });
}
