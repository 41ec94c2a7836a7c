/*
 * Stores, reads and deletes text secrets through the freedesktop Secret Service over D-Bus,
 * without blocking. Each operation is a chain of asynchronous calls in which the completion
 * callback is moved from step to step until one branch answers it. Reads and writes first need a
 * session, which is opened once and shared; removal does not. Objects may be locked and calls may
 * ask for a prompt, so unlock() and prompted() sit between the steps.
 */
#include "platform/SecretServiceBackend.h"

#include "platform/SecretServicePrompt.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMap>

namespace {

using StringMap = QMap<QString, QString>;

const QString secretsName = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString collectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString noPrompt = QStringLiteral("/");
// Written as both the item's type and its schema attribute. Searches do not ask for it, so items
// under another schema are found as well.
const QString itemSchema = QStringLiteral("org.qt.keychain");

// Whether a returned path names an object: "/" stands for none (no prompt, nothing made).
bool namesObject(const QString& path) { return !path.isEmpty() && path != noPrompt; }

// A secret as the service hands it over: (session, parameters, value, content type).
struct SecretServiceTransfer {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

}  // namespace

// The macro has to stand at global scope and before the first use of the type in a QVariant, which
// is why the unnamed namespace is closed and opened again around it.
Q_DECLARE_METATYPE(SecretServiceTransfer)

namespace {

// The field order fixes the D-Bus signature (oayays) that the service expects, and the reading
// operator below must follow the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SecretServiceTransfer& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SecretServiceTransfer& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

void registerTypes()
{
    // The static makes this run once per process, however many backends are built. The types must
    // be registered before a message carries them or a reply is cast to them.
    static const bool registered = [] {
        qDBusRegisterMetaType<SecretServiceTransfer>();
        qDBusRegisterMetaType<StringMap>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// What finds the items of `key` (those of earlier builds too).
StringMap searchAttributes(const QString& service, const QString& key)
{
    // Both attributes must match. The type and schema that write() adds are left out, so they do
    // not narrow the search.
    return {{QStringLiteral("server"), service}, {QStringLiteral("user"), key}};
}

// An argument beyond the end of the reply gives a default value, such as an empty path or list.
// Callers then treat it as nothing returned, since namesObject() rejects an empty path too.
template <typename T>
T argumentAt(const QDBusMessage& reply, int index)
{
    const QList<QVariant> arguments = reply.arguments();
    return index < arguments.size() ? qdbus_cast<T>(arguments.at(index)) : T();
}

}  // namespace

SecretServiceBackend::SecretServiceBackend(QString service, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_bus(std::move(bus))
{
    registerTypes();
}

SecretServiceBackend::~SecretServiceBackend() = default;

QDBusMessage SecretServiceBackend::method(const QString& path, const QString& interface, const QString& name) const
{
    return QDBusMessage::createMethodCall(secretsName, path, interface, name);
}

// Passes error replies to `then` as well, so each caller checks the message type. The watcher is a
// child of this object, and destroying the backend drops the pending callbacks without running
// them.
void SecretServiceBackend::call(const QDBusMessage& message, Reply then)
{
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, then = std::move(then)] {
        // Deleted later because the watcher is still emitting its signal here.
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        // The service forgot the session (it was restarted): the next operation opens another.
        if (reply.type() == QDBusMessage::ErrorMessage
            && reply.errorName() == QLatin1String("org.freedesktop.Secret.Error.NoSession"))
            m_session.clear();
        // Runs after the session is cleared, so an operation started from inside it already opens
        // a new one. The operation that hit the error is not repeated; it sees the error reply.
        then(reply);
    });
}

// Runs `then` at once when a session is open, otherwise after OpenSession has answered. The flag
// tells whether there is a session to use.
void SecretServiceBackend::withSession(std::function<void(bool open)> then)
{
    if (!m_session.isEmpty()) {
        then(true);
        return;
    }
    m_waitingForSession.push_back(std::move(then));
    // Requests arriving while a session is being opened just queue up. Three reads at startup thus
    // cause one OpenSession call, and its reply releases all three.
    if (m_opening)
        return;
    m_opening = true;
    QDBusMessage open = method(servicePath, serviceInterface, QStringLiteral("OpenSession"));
    // The plain algorithm agrees on no key, so secrets travel as their own bytes and the
    // transfer's parameters stay empty.
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    call(open, [this](const QDBusMessage& reply) {
        m_opening = false;
        // Argument 0 is the algorithm's output and argument 1 the session path. After an error the
        // path stays empty and the waiting steps are told false.
        if (reply.type() == QDBusMessage::ReplyMessage)
            m_session = argumentAt<QDBusObjectPath>(reply, 1).path();
        const bool isOpen = !m_session.isEmpty();
        // Moved out first, because a step may call withSession() again and add to the list while
        // this loop runs.
        auto waiting = std::move(m_waitingForSession);
        m_waitingForSession.clear();
        for (auto& step : waiting)
            step(isOpen);
    });
}

// Finding nothing is still ok, with both lists empty; only an error reply gives false. Locked
// items come separately since their secrets cannot be read before unlock().
void SecretServiceBackend::search(const QString& key, std::function<void(bool ok, Paths unlocked, Paths locked)> then)
{
    QDBusMessage search = method(servicePath, serviceInterface, QStringLiteral("SearchItems"));
    search << QVariant::fromValue(searchAttributes(m_service, key));
    call(search, [then = std::move(then)](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return then(false, {}, {});
        then(true, argumentAt<Paths>(reply, 0), argumentAt<Paths>(reply, 1));
    });
}

// With no prompt to show, this completes immediately with an invalid result, so callers can pass
// on whatever prompt path a reply held.
void SecretServiceBackend::prompted(const QString& path, std::function<void(bool completed, const QVariant& result)> then)
{
    if (!namesObject(path)) {
        then(true, {});
        return;
    }
    SecretServicePrompt::show(m_bus, secretsName, path, std::move(then), this);
}

// Gathers the unlocked paths from two places: those the reply lists at once and those the prompt
// yields. For A and B, a reply of A plus a prompt that returns B gives A and B.
void SecretServiceBackend::unlock(const Paths& objects, std::function<void(bool ok, Paths unlocked)> then)
{
    QDBusMessage unlock = method(servicePath, serviceInterface, QStringLiteral("Unlock"));
    unlock << QVariant::fromValue(objects);
    call(unlock, [this, then = std::move(then)](const QDBusMessage& reply) mutable {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return then(false, {});
        const Paths unlocked = argumentAt<Paths>(reply, 0);
        const QString prompt = argumentAt<QDBusObjectPath>(reply, 1).path();
        if (!namesObject(prompt))
            return then(true, unlocked);
        prompted(prompt, [unlocked, then = std::move(then)](bool completed, const QVariant& result) {
            // A dismissed prompt fails the whole request, even if the reply had already listed
            // some objects.
            if (!completed)
                return then(false, {});
            then(true, unlocked + qdbus_cast<Paths>(result));
        });
    });
}

void SecretServiceBackend::defaultCollection(std::function<void(bool ok, QString path)> then)
{
    QDBusMessage alias = method(servicePath, serviceInterface, QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    call(alias, [this, then = std::move(then)](const QDBusMessage& reply) mutable {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return then(false, {});
        const QString path = argumentAt<QDBusObjectPath>(reply, 0).path();
        if (namesObject(path))
            return then(true, path);
        // No default keyring yet: the service makes one (asking the user for its password).
        QDBusMessage create = method(servicePath, serviceInterface, QStringLiteral("CreateCollection"));
        // The alias given as the second argument lets the next ReadAlias find this collection
        // instead of making another.
        create << QVariantMap{{QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Login")}}
               << QStringLiteral("default");
        call(create, [this, then = std::move(then)](const QDBusMessage& made) mutable {
            if (made.type() != QDBusMessage::ReplyMessage)
                return then(false, {});
            const QString collection = argumentAt<QDBusObjectPath>(made, 0).path();
            if (namesObject(collection))
                return then(true, collection);
            // The service returns no collection path when it must ask first; the path then arrives
            // as the prompt's result.
            prompted(argumentAt<QDBusObjectPath>(made, 1).path(),
                     [then = std::move(then)](bool completed, const QVariant& result) {
                         const QString created = qdbus_cast<QDBusObjectPath>(result).path();
                         // If the reply named neither a collection nor a prompt, the result is
                         // invalid, the path comes out empty and this reports false.
                         then(completed && namesObject(created), created);
                     });
        });
    });
}

// Needs an open session, because GetSecret returns the value for the session path it is given.
void SecretServiceBackend::secretOf(const QDBusObjectPath& item, ReadDone done)
{
    QDBusMessage get = method(item.path(), itemInterface, QStringLiteral("GetSecret"));
    get << QVariant::fromValue(QDBusObjectPath(m_session));
    call(get, [done = std::move(done)](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return done(Outcome::Failed, {});
        // Decodes the UTF-8 that write() produced with toUtf8().
        const QString value = QString::fromUtf8(argumentAt<SecretServiceTransfer>(reply, 0).value);
        done(Outcome::Done, value);
    });
}

// Goes from session to search to secret, unlocking only when it must. Each branch either answers
// `done` or hands it on, so the lambdas are mutable to let it be moved.
void SecretServiceBackend::read(const QString& key, ReadDone done)
{
    withSession([this, key, done = std::move(done)](bool open) mutable {
        if (!open)
            return done(Outcome::Failed, {});
        search(key, [this, done = std::move(done)](bool ok, Paths unlocked, Paths locked) mutable {
            if (!ok)
                return done(Outcome::Failed, {});
            // An unlocked item is preferred because it needs no prompt. When several match, the
            // first one is read.
            if (!unlocked.isEmpty())
                return secretOf(unlocked.first(), std::move(done));
            if (locked.isEmpty())
                return done(Outcome::NotFound, {});
            // An item the user leaves locked reads as absent.
            unlock({locked.first()}, [this, done = std::move(done)](bool unlockedNow, Paths items) mutable {
                // An error reply to Unlock ends here too, so it also reads as NotFound rather than
                // Failed.
                if (!unlockedNow || items.isEmpty())
                    return done(Outcome::NotFound, {});
                secretOf(items.first(), std::move(done));
            });
        });
    });
}

// Runs in a fixed order: session, default collection, unlock, then CreateItem. The item cannot be
// made without the session path for the transfer or in a collection that is still locked.
void SecretServiceBackend::write(const QString& key, const QString& value, WriteDone done)
{
    withSession([this, key, value, done = std::move(done)](bool open) mutable {
        if (!open)
            return done(Outcome::Failed);
        defaultCollection([this, key, value, done = std::move(done)](bool ok, QString collection) mutable {
            if (!ok)
                return done(Outcome::Failed);
            // Only the flag matters here, as the collection's path is already known. A collection
            // that is open already passes through without a prompt.
            unlock({QDBusObjectPath(collection)}, [this, key, value, collection,
                                                   done = std::move(done)](bool unlocked, Paths) mutable {
                if (!unlocked)
                    return done(Outcome::Failed);
                // Starts from the search attributes, so that read() and remove() can find the item
                // again.
                StringMap attributes = searchAttributes(m_service, key);
                attributes.insert(QStringLiteral("type"), QStringLiteral("plaintext"));
                attributes.insert(QStringLiteral("xdg:schema"), itemSchema);
                const QVariantMap properties{
                    {QStringLiteral("org.freedesktop.Secret.Item.Label"), m_service},
                    {QStringLiteral("org.freedesktop.Secret.Item.Type"), itemSchema},
                    {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes)}};
                const SecretServiceTransfer secret{QDBusObjectPath(m_session), {}, value.toUtf8(),
                                                   QStringLiteral("text/plain")};
                QDBusMessage create = method(collection, collectionInterface, QStringLiteral("CreateItem"));
                // The final true asks the service to replace an item with the same attributes, so
                // writing a key twice leaves the newer value instead of a second item.
                create << properties << QVariant::fromValue(secret) << true;
                call(create, [this, done = std::move(done)](const QDBusMessage& reply) mutable {
                    if (reply.type() != QDBusMessage::ReplyMessage)
                        return done(Outcome::Failed);
                    const QString item = argumentAt<QDBusObjectPath>(reply, 0).path();
                    if (namesObject(item))
                        return done(Outcome::Done);
                    // No item path means the service wants a prompt first, and the write counts as
                    // done only if that completes.
                    prompted(argumentAt<QDBusObjectPath>(reply, 1).path(),
                             [done = std::move(done)](bool completed, const QVariant&) {
                                 done(completed ? Outcome::Done : Outcome::Failed);
                             });
                });
            });
        });
    });
}

// Deletes one item at a time, each call starting the next after its reply and prompt. The first
// failure stops the chain: with A, B and C, a failure at B leaves A deleted and C untouched.
void SecretServiceBackend::deleteEach(Paths items, WriteDone done)
{
    // The end of the chain, reached when every item before it was deleted.
    if (items.isEmpty()) {
        done(Outcome::Done);
        return;
    }
    const QDBusObjectPath item = items.takeFirst();
    call(method(item.path(), itemInterface, QStringLiteral("Delete")),
         [this, items = std::move(items), done = std::move(done)](const QDBusMessage& reply) mutable {
             if (reply.type() != QDBusMessage::ReplyMessage)
                 return done(Outcome::Failed);
             // Delete returns just a prompt path, and one that names no object goes straight on to
             // the next item.
             prompted(argumentAt<QDBusObjectPath>(reply, 0).path(),
                      [this, items = std::move(items), done = std::move(done)](bool completed, const QVariant&) mutable {
                          if (!completed)
                              return done(Outcome::Failed);
                          deleteEach(std::move(items), std::move(done));
                      });
         });
}

// Removes every match, not just the first, so a duplicate cannot show up in a later read. No
// session is opened, since no secret value is transferred.
void SecretServiceBackend::remove(const QString& key, WriteDone done)
{
    search(key, [this, done = std::move(done)](bool ok, Paths unlocked, Paths locked) mutable {
        if (!ok)
            return done(Outcome::Failed);
        if (unlocked.isEmpty() && locked.isEmpty())
            return done(Outcome::NotFound);
        if (locked.isEmpty())
            return deleteEach(std::move(unlocked), std::move(done));
        // Only the locked items are sent to be unlocked; the captured unlocked ones are joined
        // with them afterwards. If unlocking fails, nothing has been deleted yet.
        unlock(locked, [this, unlocked, done = std::move(done)](bool ok, Paths nowUnlocked) mutable {
            if (!ok)
                return done(Outcome::Failed);
            deleteEach(unlocked + nowUnlocked, std::move(done));
        });
    });
}
