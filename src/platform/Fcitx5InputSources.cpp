#include "platform/Fcitx5InputSources.h"

#include <QDBusArgument>
#include <QDBusMessage>

Fcitx5InputSources::Fcitx5InputSources(QDBusConnection bus, QString service)
    : m_bus(std::move(bus)), m_service(std::move(service))
{
}

QDBusMessage Fcitx5InputSources::call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_service, QLatin1String(kPath), QLatin1String(kInterface), method);
    message.setArguments(arguments);
    return m_bus.call(message, QDBus::Block, kTimeoutMs);
}

std::optional<QString> Fcitx5InputSources::currentSourceId()
{
    const QDBusMessage reply = call(QStringLiteral("CurrentInputMethod"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
        || reply.arguments().first().metaType().id() != QMetaType::QString)
        return std::nullopt;
    return reply.arguments().first().toString();
}

std::optional<QStringList> Fcitx5InputSources::installedSourceIds()
{
    const QDBusMessage reply = call(QStringLiteral("AvailableInputMethods"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
        || !reply.arguments().first().canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    // a(ssssssb): unique name, name, native name, icon, label, language, configurable.
    if (list.currentSignature() != QLatin1String("a(ssssssb)"))
        return std::nullopt;
    QStringList ids;
    list.beginArray();
    while (!list.atEnd()) {
        QString fields[6];
        bool configurable = false;
        list.beginStructure();
        for (QString& field : fields)
            list >> field;
        list >> configurable;
        list.endStructure();
        ids.append(fields[0]);
    }
    list.endArray();
    return ids;
}

bool Fcitx5InputSources::select(const QString& id)
{
    // The controller answers even when it cannot switch (an input method outside
    // the current group): only the current one afterwards tells.
    return call(QStringLiteral("SetCurrentIM"), {id}).type() == QDBusMessage::ReplyMessage && currentSourceId() == id;
}
