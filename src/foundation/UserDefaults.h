#pragma once

#include "foundation/Scheduler.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

class QFileSystemWatcher;

// Typed user defaults of one domain, kept in one JSON file
// (<XDG_CONFIG_HOME>/lab.morvu/<domain>.json). Each value keeps its type: a value
// read as another type reads as absent. Two processes may share a domain: every
// write re-reads the file under a lock ("<file>.lock") and replaces it atomically,
// and reads pick up changes made by others. A damaged file is moved aside, one that
// cannot be read is never written over, and either, like a failed save, is told to
// StoredFileProblems.
//
// The GUI thread never waits for the lock: while another process holds it, a set
// value is kept in memory (read back as set) and the lock is tried again every
// kLockRetry until the kept values are written; updateData() meanwhile stores
// nothing and returns false, for its caller to save again at lockWaitEnded(). A
// lock that cannot be used (a folder there, no access) is told as a failed save:
// nothing is ever written without the lock.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    enum class Type { Bool, Integer, Double, String, Data, Array, Dictionary, Date };

    explicit UserDefaults(const QString& domain, QObject* parent = nullptr);
    // For tests and tools: a store on an explicit file.
    static UserDefaults* atPath(const QString& filePath, QObject* parent = nullptr);

    // The process's store (its domain set by the program's entry) and other domains.
    // Instances are per file path, so a changed HOME gets a new store.
    static UserDefaults& standard();
    static UserDefaults& forDomain(const QString& domain);
    static void setStandardDomain(const QString& domain);

    // How long a write on the GUI thread waits for the lock before it keeps its
    // change, and how often the lock is tried again then; another thread waits up
    // to kLockPatienceElsewhere, and a store going away for what it kept.
    static constexpr std::chrono::milliseconds kLockPatience{20};
    static constexpr std::chrono::milliseconds kLockRetry{100};
    static constexpr std::chrono::milliseconds kLockPatienceElsewhere{2000};

    ~UserDefaults() override;

    QString filePath() const { return m_path; }
    // Changes are kept in memory because another process held the lock at the last
    // try and still did at the next: the user may hear that another window saves.
    bool isWaitingForLock() const { return m_lockWait == LockWait::said; }

    bool contains(const QString& key) const;
    std::optional<Type> typeOf(const QString& key) const;
    QStringList keys() const;

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;  // integers read as doubles too
    std::optional<QString> string(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QJsonArray> array(const QString& key) const;
    std::optional<QJsonObject> dictionary(const QString& key) const;
    // A moment, kept as ISO 8601 UTC with milliseconds; read back in UTC.
    std::optional<QDateTime> date(const QString& key) const;

    bool setBool(const QString& key, bool value);
    bool setInteger(const QString& key, qint64 value);
    bool setDouble(const QString& key, double value);
    bool setString(const QString& key, const QString& value);
    bool setData(const QString& key, const QByteArray& value);
    bool setArray(const QString& key, const QJsonArray& value);
    bool setDictionary(const QString& key, const QJsonObject& value);
    bool setDate(const QString& key, const QDateTime& value);  // an invalid one is refused
    bool remove(const QString& key);

    // Read, change and write in one step under the file's lock, so that no other
    // process writes between: `change` gets the data value stored now (nothing when
    // absent or of another type) and returns the value to store, or nothing to leave
    // the stored one as it is. It must not use this store. False when the file cannot
    // be read or written, or the lock is held elsewhere (nothing was changed).
    using DataChange = std::function<std::optional<QByteArray>(const std::optional<QByteArray>& stored)>;
    bool updateData(const QString& key, const DataChange& change);

    // Loosely typed access for QML; dates travel as QDateTime.
    Q_INVOKABLE QVariant value(const QString& key) const;
    Q_INVOKABLE bool setValue(const QString& key, const QVariant& value);

signals:
    // A key's value was set, removed, or changed by another process.
    void changed(const QString& key);
    void waitingForLockChanged();
    // The lock another process held is free again, and what was kept is written.
    void lockWaitEnded();

private:
    struct Entry {
        Type type;
        QJsonValue value;
        bool operator==(const Entry& o) const { return type == o.type && value == o.value; }
    };
    struct Stamp {
        qint64 mtimeNs = -1;
        qint64 size = -1;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    enum class LockWait { none, started, said };
    enum class Written { ok, lockHeld, failed };

    UserDefaults(const QString& filePath, bool, QObject* parent);
    void watch();
    std::optional<Entry> entry(const QString& key) const;
    bool store(const QString& key, std::optional<Entry> entry);
    // Kept in memory until the lock is had.
    bool keep(const QString& key, const std::optional<Entry>& entry);
    // What store() writes: `decide` gets the entry stored now and returns false to
    // write nothing, else sets the entry to store (none: remove). Written with what
    // was kept, under the lock if it comes within `patience`.
    using Decision = std::function<bool(const std::optional<Entry>& stored, std::optional<Entry>* entry)>;
    Written storeDeciding(const QString& key, const Decision& decide);
    Written write(const QString& key, const Decision& decide, std::chrono::milliseconds patience);
    std::chrono::milliseconds patience() const;
    void waitForLock();
    void tryLockAgain();
    void refreshIfChanged() const;
    // The file's values; a damaged one is moved aside first. `usable` false: the file is
    // there but could be neither read nor moved aside, so it must not be written over.
    // Each problem is told to StoredFileProblems.
    QHash<QString, Entry> loadFile(Stamp* stamp, bool* usable = nullptr) const;
    // `values` with what is kept here (m_kept) in place.
    QHash<QString, Entry> withKept(QHash<QString, Entry> values) const;
    // Takes the values read; returns the keys whose values changed.
    QStringList adopt(QHash<QString, Entry> values, const Stamp& stamp) const;
    void announce(const QStringList& keys) const;
    Stamp currentStamp() const;

    QString m_path;
    // The file's values, with the kept ones in place.
    mutable QHash<QString, Entry> m_values;
    // Set (or removed: none) here, not yet written: the lock was held elsewhere.
    QHash<QString, std::optional<Entry>> m_kept;
    LockWait m_lockWait = LockWait::none;
    Scheduler* m_retryScheduler = nullptr;
    // A scheduler that is a QObject may be a sibling under the application object and
    // go first at exit; its timers go with it.
    QPointer<QObject> m_retrySchedulerObject;
    bool m_retrySchedulerIsObject = false;
    Scheduler::TimerId m_retry = 0;
    mutable Stamp m_stamp;
    QFileSystemWatcher* m_watcher = nullptr;
};
