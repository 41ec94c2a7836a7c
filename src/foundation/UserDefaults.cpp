/*
 * Keeps typed settings in a JSON file that several processes may share, with a copy in memory.
 * Reads go through entry(), which reloads the file when its stamp has changed. Setters go through
 * store() to write(), which takes a lock file, re-reads the file, applies the change and replaces
 * the file. When another process holds the lock, the store's own thread keeps changes in m_kept,
 * shows them as set and retries on a timer. Differences found on a reload or write are announced
 * through changed().
 */
#include "foundation/UserDefaults.h"

#include "foundation/AtomicFile.h"
#include "foundation/FileLock.h"
#include "foundation/Paths.h"
#include "foundation/StoredFileProblems.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMap>
#include <QThread>

#include <iterator>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDefaults, "lab.morvu.qivletconfig.UserDefaults")

namespace {

// Indexed by the value of UserDefaults::Type, so the order must match that enum. The names are
// also what stands in the files: an entry whose type name is not listed here is skipped on
// loading.
constexpr const char* kTypeNames[] = {"bool", "integer", "double", "string", "data", "array", "dictionary", "date"};
constexpr int kTypeCount = int(std::size(kTypeNames));

QString typeName(UserDefaults::Type t) { return QString::fromLatin1(kTypeNames[static_cast<int>(t)]); }

std::optional<UserDefaults::Type> typeFromName(const QString& name)
{
    for (int i = 0; i < kTypeCount; ++i)
        if (name == QLatin1String(kTypeNames[i]))
            return static_cast<UserDefaults::Type>(i);
    return std::nullopt;
}

// Read at each call of standard(); changing it does not move references handed out earlier.
QString g_standardDomain = QString::fromLatin1(Paths::kApplicationDomain);

void tell(StoredFileProblem::Kind kind, const QString& path, const QString& keptAt, const QString& reason)
{
    StoredFileProblems::shared().report({StoredFileProblem::File::settings, kind, path, keptAt, reason, {}});
}

}  // namespace

UserDefaults::UserDefaults(const QString& domain, QObject* parent)
    : UserDefaults(Paths::userDefaultsFile(domain), true, parent)
{
}

// The unnamed bool only tells this constructor, which takes a file path, from the one that takes a
// domain.
UserDefaults::UserDefaults(const QString& filePath, bool, QObject* parent) : QObject(parent), m_path(filePath)
{
    m_values = loadFile(&m_stamp);
    watch();
}

// Makes a new object on each call, unlike forDomain(); objects on the same file learn of each
// other's changes through the file.
UserDefaults* UserDefaults::atPath(const QString& filePath, QObject* parent)
{
    return new UserDefaults(filePath, true, parent);
}

UserDefaults& UserDefaults::standard() { return forDomain(g_standardDomain); }

UserDefaults& UserDefaults::forDomain(const QString& domain)
{
    // Owned by the application object, so they go with it.
    static QMap<QString, QPointer<UserDefaults>> instances;
    const QString path = Paths::userDefaultsFile(domain);
    QPointer<UserDefaults>& instance = instances[path];
    // The pointer turns null when the application object has deleted the store, and the next call
    // then makes a new one.
    if (!instance)
        instance = new UserDefaults(path, true, QCoreApplication::instance());
    return *instance;
}

void UserDefaults::setStandardDomain(const QString& domain) { g_standardDomain = domain; }

void UserDefaults::watch()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    m_watcher = new QFileSystemWatcher(this);
    // The folder is watched, not the file: the file may not exist yet, and a watch on it would be
    // lost when another file is renamed over it. Other changes in the folder, such as to the lock
    // file, cost one stat() and end at the equal stamp.
    m_watcher->addPath(folder);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { refreshIfChanged(); });
}

// Identifies a state of the file by modification time in nanoseconds, size and inode: 2 s and 5 ns
// become 2000000005. The inode tells a replaced file from the old one even if time and size agree.
// A missing file gives the default stamp.
UserDefaults::Stamp UserDefaults::currentStamp() const
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size), quint64(st.st_ino)};
}

// Reads the file into entries of the form "key": {"type": "integer", "value": 5}. The stamp is
// taken before reading, so a change made during the read leaves an older stamp and causes another
// reload. `usable` turns false when the file is there but must not be replaced; a missing file is
// usable and empty.
QHash<QString, UserDefaults::Entry> UserDefaults::loadFile(Stamp* stamp, bool* usable) const
{
    *stamp = currentStamp();
    if (usable)
        *usable = true;
    QHash<QString, Entry> values;
    QFile file(m_path);
    if (!file.exists())
        return values;
    // A file that is there but cannot be read, or kept, is never written over.
    const auto unusable = [&](const QString& reason) {
        qCWarning(lcDefaults).noquote() << "cannot read" << m_path << reason;
        if (usable)
            *usable = false;
        tell(StoredFileProblem::Kind::cannotRead, m_path, {}, reason);
        return values;
    };
    // A regular file only, read without waiting on whatever stands there.
    QString reason;
    const std::optional<QByteArray> read = AtomicFile::read(m_path, &reason);
    if (!read)
        return unusable(reason);
    const QByteArray& bytes = *read;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // The name carries the UTC time to the second, such as ".damaged-20260101T090000".
        const QString aside = m_path + QStringLiteral(".damaged-")
                              + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
        const QString why = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object");
        // An earlier copy of that name is not replaced; if the file cannot be moved away, it
        // counts as unusable and stays where it is.
        if (QFile::exists(aside) || !QFile::rename(m_path, aside))
            return unusable(QStringLiteral("damaged (%1) and cannot be moved to %2").arg(why, aside));
        qCWarning(lcDefaults).noquote() << "user defaults file" << m_path << "is damaged (" << why << "); moved to"
                                        << aside << "and starting empty";
        tell(StoredFileProblem::Kind::movedAside, m_path, aside, why);
        *stamp = currentStamp();
        return values;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject item = it.value().toObject();
        const auto type = typeFromName(item.value(QStringLiteral("type")).toString());
        // One malformed entry does not cost the others: it is left out and loading goes on.
        if (!type || !item.contains(QStringLiteral("value"))) {
            qCWarning(lcDefaults) << "skipping malformed entry" << it.key() << "in" << m_path;
            continue;
        }
        values.insert(it.key(), Entry{*type, item.value(QStringLiteral("value"))});
    }
    return values;
}

// Lays the changes not yet written over `values`. An entry in m_kept without a value stands for a
// removal, so the key is taken out.
QHash<QString, UserDefaults::Entry> UserDefaults::withKept(QHash<QString, Entry> values) const
{
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it) {
        if (*it)
            values.insert(it.key(), **it);
        else
            values.remove(it.key());
    }
    return values;
}

// Makes `values` the current state and returns the keys that differ, new or changed ones first,
// then those gone: from {a:1, b:2} to {a:1, c:3} gives c, b. The caller announces them afterwards,
// so that listeners already see the new state.
QStringList UserDefaults::adopt(QHash<QString, Entry> values, const Stamp& stamp) const
{
    // What is kept here, not yet written, stays as set.
    values = withKept(std::move(values));
    QStringList changedKeys;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        auto old = m_values.constFind(it.key());
        if (old == m_values.cend() || !(*old == *it))
            changedKeys << it.key();
    }
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (!values.contains(it.key()))
            changedKeys << it.key();
    m_values = std::move(values);
    m_stamp = stamp;
    return changedKeys;
}

void UserDefaults::announce(const QStringList& keys) const
{
    // Getters are const but may find a changed file, and the signal is not const, hence the cast.
    auto* self = const_cast<UserDefaults*>(this);
    for (const QString& key : keys)
        emit self->changed(key);
}

void UserDefaults::refreshIfChanged() const
{
    // One stat() per read is the price for seeing other processes' changes without waiting for the
    // watcher.
    if (currentStamp() == m_stamp)
        return;
    Stamp stamp;
    QHash<QString, Entry> values = loadFile(&stamp);
    announce(adopt(std::move(values), stamp));
}

std::optional<UserDefaults::Entry> UserDefaults::entry(const QString& key) const
{
    refreshIfChanged();
    auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

// Sets the entry, or removes it when `newEntry` is empty. True means written or kept for later,
// not necessarily on disk.
bool UserDefaults::store(const QString& key, std::optional<Entry> newEntry)
{
    // While a wait for the lock is under way, changes are kept at once, so that each setter does
    // not wait out its patience again.
    if (m_lockWait != LockWait::none)
        return keep(key, newEntry);
    const Written written = storeDeciding(key, [&newEntry](const std::optional<Entry>&, std::optional<Entry>* entry) {
        *entry = newEntry;
        return true;
    });
    // Comes back only on the store's own thread; on another one storeDeciding() has turned it into
    // a failure.
    if (written == Written::lockHeld)
        return keep(key, newEntry);
    return written == Written::ok;
}

bool UserDefaults::keep(const QString& key, const std::optional<Entry>& newEntry)
{
    m_kept.insert(key, newEntry);
    const auto old = m_values.constFind(key);
    // Worked out before m_values is changed below, as `old` points into it. Setting an equal
    // value, or removing a key that is not there, is kept but not announced.
    const bool differs = newEntry ? old == m_values.cend() || !(*old == *newEntry) : old != m_values.cend();
    if (newEntry)
        m_values.insert(key, *newEntry);
    else
        m_values.remove(key);
    if (differs)
        emit changed(key);
    return true;
}

// Changes a data value in one step under the lock, so that no other process's change falls between
// reading and writing. `change` gets nothing when the key is missing or not of type data, and may
// return nothing to leave the entry as it is, which still counts as success. It runs with the lock
// held, so it should be short.
bool UserDefaults::updateData(const QString& key, const DataChange& change)
{
    // Made from the value stored now, which only the lock's holder may read.
    if (m_lockWait != LockWait::none)
        return false;
    return storeDeciding(key, [&change](const std::optional<Entry>& stored, std::optional<Entry>* entry) {
               std::optional<QByteArray> bytes;
               if (stored && stored->type == Type::Data && stored->value.isString())
                   bytes = QByteArray::fromBase64(stored->value.toString().toLatin1());
               const std::optional<QByteArray> changed = change(bytes);
               if (!changed)
                   return false;
               *entry = Entry{Type::Data, QString::fromLatin1(changed->toBase64())};
               return true;
           })
           == Written::ok;
}

std::chrono::milliseconds UserDefaults::patience() const
{
    // The store's own thread can fall back on keeping the change, while another thread has only
    // this wait before it fails.
    return QThread::currentThread() == thread() ? kLockPatience : kLockPatienceElsewhere;
}

UserDefaults::Written UserDefaults::storeDeciding(const QString& key, const Decision& decide)
{
    const Written written = write(key, decide, patience());
    if (written != Written::lockHeld)
        return written;
    // Only the store's own thread keeps a change for later; another one has waited its while.
    if (QThread::currentThread() == thread()) {
        // Starts the retries here, but does not keep the change itself; that is left to store().
        waitForLock();
        return written;
    }
    const QString why = QStringLiteral("the lock %1.lock is held by another process").arg(m_path);
    qCWarning(lcDefaults).noquote() << "cannot save user defaults:" << why;
    tell(StoredFileProblem::Kind::cannotWrite, m_path, {}, why);
    return Written::failed;
}

// Does one whole read, change and write under the lock. Without `decide` it only writes what is
// kept, as the retries and the destructor do. On failure m_kept and m_values stay as they were, so
// a later write can still bring the kept changes in.
UserDefaults::Written UserDefaults::write(const QString& key, const Decision& decide, std::chrono::milliseconds patience)
{
    Written written = Written::ok;
    QStringList announced;
    {
        // The lock file lies in the same folder, so that must exist before the lock is taken.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        const FileLock lock(m_path + QStringLiteral(".lock"), patience);
        if (!lock.held()) {
            if (lock.busy())
                return Written::lockHeld;
            // Never written without the lock: the other process could lose its change.
            qCWarning(lcDefaults).noquote() << "cannot save user defaults:" << lock.error();
            tell(StoredFileProblem::Kind::cannotWrite, m_path, {}, lock.error());
            return Written::failed;
        }
        Stamp stamp;
        bool usable = true;
        QHash<QString, Entry> values = loadFile(&stamp, &usable);
        // An unusable file loads as empty; going on would replace its contents with little more
        // than this change.
        if (!usable)
            return Written::failed;
        // The state on disk, set aside before the kept changes go in, to tell below whether there
        // is anything to write.
        const QHash<QString, Entry> stored = values;
        // What was kept goes first; the decision sees it as stored.
        values = withKept(std::move(values));
        bool writes = false;
        if (decide) {
            auto it = values.find(key);
            std::optional<Entry> newEntry;
            writes = decide(it == values.end() ? std::nullopt : std::optional<Entry>(*it), &newEntry);
            if (writes && newEntry)
                values.insert(key, *newEntry);
            else if (writes)
                values.remove(key);
        }
        // If the result equals what is on disk, the file is left alone, so its stamp stays and
        // other processes are not made to reload.
        if (values != stored) {
            QJsonObject root;
            for (auto v = values.cbegin(); v != values.cend(); ++v)
                root.insert(v.key(), QJsonObject{{QStringLiteral("type"), typeName(v->type)}, {QStringLiteral("value"), v->value}});
            const auto result = AtomicFile::write(m_path, QJsonDocument(root).toJson(QJsonDocument::Indented));
            if (!result) {
                qCWarning(lcDefaults).noquote() << "cannot save user defaults:" << result.error;
                tell(StoredFileProblem::Kind::cannotWrite, m_path, {}, result.error);
                return Written::failed;
            }
            StoredFileProblems::shared().solved(m_path);
            // Taken again while the lock is still held, so that our own write is not mistaken for
            // a foreign change at the next read.
            stamp = currentStamp();
        }
        // Must come before adopt(), which lays m_kept over the values: with a=1 kept and a=2
        // decided now, the old 1 would otherwise come back in memory while the file says 2.
        m_kept.clear();
        // Others' changes picked up by the re-read are announced too, this key's last.
        announced = adopt(std::move(values), stamp);
        // If a and b changed and a is the key set here, the order becomes b, a. A key whose value
        // stayed the same is not in the list and is not added.
        if (writes && announced.removeAll(key))
            announced << key;
    }
    // Told once the lock is let go, so that a listener may write the store.
    announce(announced);
    return written;
}

void UserDefaults::waitForLock()
{
    // One timer serves all changes kept during the same wait.
    if (m_lockWait != LockWait::none)
        return;
    m_lockWait = LockWait::started;
    m_retryScheduler = &Scheduler::standard();
    // The scheduler may be a QObject that is deleted before this store. The guarded pointer shows
    // that, and the flag next to it tells a deleted object from a scheduler that never was a
    // QObject.
    m_retrySchedulerObject = dynamic_cast<QObject*>(m_retryScheduler);
    m_retrySchedulerIsObject = m_retrySchedulerObject != nullptr;
    m_retry = m_retryScheduler->repeating(kLockRetry, [this] { tryLockAgain(); });
}

void UserDefaults::tryLockAgain()
{
    // No patience here: the timer calls again, so the thread need not block.
    const Written written = write({}, {}, std::chrono::milliseconds(0));
    if (written == Written::lockHeld) {
        // The wait is made known only when the first retry finds the lock still held, so a short
        // hold passes without a notice.
        if (m_lockWait == LockWait::started) {
            m_lockWait = LockWait::said;
            qCInfo(lcDefaults).noquote() << "another process holds the lock of" << m_path << "; changes are kept until it is free";
            emit waitingForLockChanged();
        }
        return;
    }
    // Written, or told why not: what is kept stays until the next write.
    m_retryScheduler->cancel(std::exchange(m_retry, 0));
    // Set back before the signals go out, so that a listener to lockWaitEnded() can call
    // updateData() without being turned away.
    const bool said = std::exchange(m_lockWait, LockWait::none) == LockWait::said;
    if (said)
        emit waitingForLockChanged();
    emit lockWaitEnded();
}

UserDefaults::~UserDefaults()
{
    // A scheduler that has gone must not be called to cancel the timer.
    const bool schedulerGone = m_retrySchedulerIsObject && m_retrySchedulerObject.isNull();
    if (m_retry && !schedulerGone)
        m_retryScheduler->cancel(m_retry);
    if (m_kept.isEmpty())
        return;
    // The last chance to save what is kept, so it waits for the lock once more; after that the
    // keys are named in the log and their changes are lost.
    if (write({}, {}, kLockPatienceElsewhere) != Written::ok)
        qCWarning(lcDefaults).noquote() << "changes to" << m_kept.keys().join(QLatin1String(", ")) << "could not be saved in"
                                        << m_path;
}

bool UserDefaults::contains(const QString& key) const { return entry(key).has_value(); }

std::optional<UserDefaults::Type> UserDefaults::typeOf(const QString& key) const
{
    const auto e = entry(key);
    return e ? std::optional<Type>(e->type) : std::nullopt;
}

QStringList UserDefaults::keys() const
{
    refreshIfChanged();
    QStringList list = m_values.keys();
    list.sort();
    // Sorted, as the hash gives its keys in no set order.
    return list;
}

// The typed getters return nothing unless both the stored type name and the JSON value fit, so a
// hand-edited entry with type "bool" and value "yes" reads as missing.
std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const auto e = entry(key);
    if (!e || e->type != Type::Bool || !e->value.isBool())
        return std::nullopt;
    return e->value.toBool();
}

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    const auto e = entry(key);
    // JSON has a single number type, so isDouble() holds for whole numbers as well; the type name
    // makes the difference.
    if (!e || e->type != Type::Integer || !e->value.isDouble())
        return std::nullopt;
    return e->value.toInteger();
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const auto e = entry(key);
    // Whole numbers are accepted too, so a value stored by setInteger() can be read as a double,
    // though not the other way round.
    if (!e || (e->type != Type::Double && e->type != Type::Integer) || !e->value.isDouble())
        return std::nullopt;
    return e->value.toDouble();
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const auto e = entry(key);
    if (!e || e->type != Type::String || !e->value.isString())
        return std::nullopt;
    return e->value.toString();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const auto e = entry(key);
    if (!e || e->type != Type::Data || !e->value.isString())
        return std::nullopt;
    return QByteArray::fromBase64(e->value.toString().toLatin1());
}

std::optional<QDateTime> UserDefaults::date(const QString& key) const
{
    const auto e = entry(key);
    if (!e || e->type != Type::Date || !e->value.isString())
        return std::nullopt;
    // Text without a time zone is read as local time and then turned into UTC.
    QDateTime moment = QDateTime::fromString(e->value.toString(), Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toUTC();
}

std::optional<QJsonArray> UserDefaults::array(const QString& key) const
{
    const auto e = entry(key);
    if (!e || e->type != Type::Array || !e->value.isArray())
        return std::nullopt;
    return e->value.toArray();
}

std::optional<QJsonObject> UserDefaults::dictionary(const QString& key) const
{
    const auto e = entry(key);
    if (!e || e->type != Type::Dictionary || !e->value.isObject())
        return std::nullopt;
    return e->value.toObject();
}

// The setters pair the value with its type and share the result of store(): true also when the
// change is only kept for now.
bool UserDefaults::setBool(const QString& key, bool value) { return store(key, Entry{Type::Bool, value}); }
bool UserDefaults::setInteger(const QString& key, qint64 value) { return store(key, Entry{Type::Integer, QJsonValue(value)}); }
bool UserDefaults::setDouble(const QString& key, double value) { return store(key, Entry{Type::Double, value}); }
bool UserDefaults::setString(const QString& key, const QString& value) { return store(key, Entry{Type::String, value}); }
bool UserDefaults::setData(const QString& key, const QByteArray& value)
{
    // JSON has no byte type, so the bytes are stored as Base64 text; data() and value() decode it.
    return store(key, Entry{Type::Data, QString::fromLatin1(value.toBase64())});
}
bool UserDefaults::setArray(const QString& key, const QJsonArray& value) { return store(key, Entry{Type::Array, value}); }
bool UserDefaults::setDictionary(const QString& key, const QJsonObject& value)
{
    return store(key, Entry{Type::Dictionary, value});
}
bool UserDefaults::setDate(const QString& key, const QDateTime& value)
{
    // An invalid date has no text form that date() could read back, so it is refused and the old
    // value stays.
    if (!value.isValid())
        return false;
    return store(key, Entry{Type::Date, value.toUTC().toString(Qt::ISODateWithMs)});
}
bool UserDefaults::remove(const QString& key) { return store(key, std::nullopt); }

// Data, integers and dates have cases of their own because the plain JSON conversion would give
// Base64 text, possibly a double, or a date's text, and setValue() would then store another type
// than before.
QVariant UserDefaults::value(const QString& key) const
{
    const auto e = entry(key);
    if (!e)
        return {};
    switch (e->type) {
    case Type::Data:
        return QByteArray::fromBase64(e->value.toString().toLatin1());
    case Type::Integer:
        return e->value.toInteger();
    case Type::Date: {
        const auto moment = date(key);
        return moment ? QVariant(*moment) : QVariant();
    }
    default:
        return e->value.toVariant();
    }
}

// Picks the setter by the variant's type; an invalid variant removes the key.
bool UserDefaults::setValue(const QString& key, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return remove(key);
    case QMetaType::Bool:
        return setBool(key, value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return setInteger(key, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return setDouble(key, value.toDouble());
    case QMetaType::QString:
        return setString(key, value.toString());
    case QMetaType::QByteArray:
        return setData(key, value.toByteArray());
    case QMetaType::QDateTime:
        return setDate(key, value.toDateTime());
    default: {
        // Lists and maps, such as a QStringList, arrive here and become arrays or dictionaries. A
        // type that converts to neither, such as an unsigned 64-bit number, is refused and nothing
        // is stored.
        const QJsonValue json = QJsonValue::fromVariant(value);
        if (json.isArray())
            return setArray(key, json.toArray());
        if (json.isObject())
            return setDictionary(key, json.toObject());
        return false;
    }
    }
}
