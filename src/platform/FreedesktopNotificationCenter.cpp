/*
 * Sends notification requests over D-Bus and gives each one a single answer: the reply, an error
 * or a timeout. call() files every request in m_pending under a fresh key, and the watcher and the
 * timer both end in finish(), where the first to arrive takes the entry. Capabilities learnt by
 * requestAuthorization() decide how add() writes the body, so authorization should be answered
 * before the first add.
 */
#include "platform/FreedesktopNotificationCenter.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// The error name stands in when the message is empty, so a failed add does not report blank text.
QString errorText(const QDBusMessage& reply)
{
    const QString message = reply.errorMessage();
    return message.isEmpty() ? reply.errorName() : message;
}

}  // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(Scheduler& scheduler, QDBusConnection connection,
                                                             Options options, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_connection(std::move(connection)), m_options(std::move(options))
{
}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(Scheduler& scheduler, QObject* parent)
    : FreedesktopNotificationCenter(scheduler, QDBusConnection::sessionBus(), Options(), parent)
{
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter()
{
    // Calls still open are dropped without calling their handlers. The timers belong to the
    // scheduler, which outlives this object, and their callbacks capture `this`, so they must be
    // cancelled here.
    for (auto& [key, pending] : m_pending) {
        m_scheduler.cancel(pending.timer);
        delete pending.watcher;
    }
}

QDBusMessage FreedesktopNotificationCenter::methodCall(const QString& method) const
{
    return QDBusMessage::createMethodCall(m_options.service, QString::fromLatin1(objectPath),
                                          QString::fromLatin1(interfaceName), method);
}

void FreedesktopNotificationCenter::requestAuthorization(AuthorizationHandler handler)
{
    call(methodCall(QStringLiteral("GetCapabilities")), [this, handler](const QDBusMessage& reply) {
        const bool answered = reply.type() == QDBusMessage::ReplyMessage;
        // An error or an empty reply leaves the earlier capabilities in place.
        if (answered && !reply.arguments().isEmpty())
            m_capabilities = reply.arguments().constFirst().toStringList();
        if (handler)
            handler(answered);
    });
}

void FreedesktopNotificationCenter::add(const UserNotificationRequest& request, CompletionHandler handler)
{
    QVariantMap hints;
    const bool critical = request.sound == UserNotificationRequest::Sound::defaultCritical;
    // The notification specification defines urgency as a byte, hence uchar: a plain int would
    // travel as another D-Bus type. 1 is normal, 2 critical.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(critical ? 2 : 1));
    if (request.sound == UserNotificationRequest::Sound::none)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else
        hints.insert(QStringLiteral("sound-name"),
                     critical ? QStringLiteral("dialog-warning") : QStringLiteral("message-new-instant"));

    // A server that reads markup in bodies gets the text escaped, so it shows as written.
    const QString body = m_capabilities.contains(QLatin1String("body-markup")) ? request.body.toHtmlEscaped()
                                                                                : request.body;
    QDBusMessage message = methodCall(QStringLiteral("Notify"));
    // In order after the application name: 0 replaces no earlier notification, the icon is empty,
    // there are no actions, and -1 leaves the display time to the server.
    message << m_options.applicationName << uint(0) << QString() << request.title << body << QStringList()
            << hints << int(-1);
    call(message, [handler](const QDBusMessage& reply) {
        if (!handler)
            return;
        if (reply.type() == QDBusMessage::ReplyMessage)
            handler(std::nullopt);
        else
            handler(errorText(reply));
    });
}

void FreedesktopNotificationCenter::call(const QDBusMessage& message, ReplyHandler handler)
{
    if (!m_connection.isConnected()) {
        const QDBusMessage error = message.createErrorReply(QDBusError::Disconnected, QStringLiteral("no session bus"));
        // The key is taken before the timer starts because the callback needs it to find the entry
        // filed just below.
        const quint64 key = m_nextKey++;
        // Answered from the run loop, like every other answer.
        const Scheduler::TimerId timer = m_scheduler.singleShot(std::chrono::milliseconds(0), [this, key, error] {
            finish(key, error);
        });
        m_pending.emplace(key, PendingCall{nullptr, timer, std::move(handler)});
        return;
    }
    const quint64 key = m_nextKey++;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* done) {
        finish(key, done->reply());
    });
    // Bounds the wait at answerTimeout. A reply that comes after it finds no entry under its key
    // and is ignored.
    const Scheduler::TimerId timer = m_scheduler.singleShot(answerTimeout, [this, key, message] {
        finish(key, message.createErrorReply(QDBusError::Timeout, QStringLiteral("the notification server did not answer")));
    });
    m_pending.emplace(key, PendingCall{watcher, timer, std::move(handler)});
}

void FreedesktopNotificationCenter::finish(quint64 key, const QDBusMessage& reply)
{
    const auto it = m_pending.find(key);
    if (it == m_pending.end())
        return;
    // The entry is moved out and erased before the handler runs, so the handler can start new
    // calls, which change m_pending, without touching this one.
    PendingCall pending = std::move(it->second);
    m_pending.erase(it);
    m_scheduler.cancel(pending.timer);
    // This may be running inside the watcher's own finished signal, so the watcher is deleted
    // later, not here. It is null for calls made without a bus.
    if (pending.watcher)
        pending.watcher->deleteLater();
    if (pending.handler)
        pending.handler(reply);
}
