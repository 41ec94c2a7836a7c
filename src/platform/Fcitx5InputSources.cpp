/*
 * Talks to the fcitx5 controller over D-Bus with asynchronous calls and turns each reply into ids
 * or a success flag. The public methods go through call(), which hands the raw reply to a lambda;
 * the parsing helpers then map an error, a timeout or an unexpected type to nullopt, so callers
 * get an answer in those cases too. Selecting chains two calls: set, then read back.
 */
#include "platform/Fcitx5InputSources.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

std::optional<QString> sourceIdOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
        || reply.arguments().first().metaType().id() != QMetaType::QString)
        return std::nullopt;
    return reply.arguments().first().toString();
}

// An empty list from the controller gives an empty QStringList; nullopt is kept for replies that
// could not be read.
std::optional<QStringList> sourceIdsOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
        || !reply.arguments().first().canConvert<QDBusArgument>())
        return std::nullopt;
    // Qt leaves an array of structures undecoded as a QDBusArgument, so it is unpacked by hand,
    // after the signature check has shown that the reads below fit.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    // a(ssssssb): unique name, name, native name, icon, label, language, configurable.
    if (list.currentSignature() != QLatin1String("a(ssssssb)"))
        return std::nullopt;
    QStringList ids;
    list.beginArray();
    while (!list.atEnd()) {
        QString fields[6];
        bool configurable = false;
        // The fields must be read in their wire order to reach the end of the structure, though
        // only the first, the unique name, is kept.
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

}  // namespace

Fcitx5InputSources::Fcitx5InputSources(QDBusConnection bus, QString service, int timeoutMs)
    : m_bus(std::move(bus)), m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

void Fcitx5InputSources::call(const QString& method, const QVariantList& arguments,
                              std::function<void(const QDBusMessage&)> answered)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_service, QLatin1String(kPath), QLatin1String(kInterface), method);
    message.setArguments(arguments);
    // As a child of m_pending the watcher dies with this object, so the lambdas that capture
    // `this` cannot run after it.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, m_timeoutMs), &m_pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         answered(finished->reply());
                     });
}

void Fcitx5InputSources::currentSourceId(SourceDone done)
{
    call(QStringLiteral("CurrentInputMethod"), {},
         [done = std::move(done)](const QDBusMessage& reply) { done(sourceIdOf(reply)); });
}

void Fcitx5InputSources::installedSourceIds(SourcesDone done)
{
    call(QStringLiteral("AvailableInputMethods"), {},
         [done = std::move(done)](const QDBusMessage& reply) { done(sourceIdsOf(reply)); });
}

void Fcitx5InputSources::select(const QString& id, SelectDone done)
{
    // The controller answers even when it cannot switch (an input method outside
    // the current group): only the current one afterwards tells.
    call(QStringLiteral("SetCurrentIM"), {id}, [this, id, done = std::move(done)](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage) {
            done(false);
            return;
        }
        // The second call has its own timeout, so a selection can take up to twice m_timeoutMs. A
        // failed read gives nullopt, which never equals an id, and so reports false.
        currentSourceId([id, done](const std::optional<QString>& current) { done(current == id); });
    });
}
