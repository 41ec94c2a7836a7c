#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QFileSystemWatcher;

// Typed user defaults of one domain, kept in one JSON file
// (<XDG_CONFIG_HOME>/lab.morvu/<domain>.json). Each value keeps its type: a value
// read as another type reads as absent. Two processes may share a domain: every
// write re-reads the file under a lock and replaces it atomically, and reads pick
// up changes made by others. A damaged file is moved aside, one that cannot be read
// is never written over, and either, like a failed save, is told to StoredFileProblems.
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

    QString filePath() const { return m_path; }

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
    // be read or written.
    using DataChange = std::function<std::optional<QByteArray>(const std::optional<QByteArray>& stored)>;
    bool updateData(const QString& key, const DataChange& change);

    // Loosely typed access for QML; dates travel as QDateTime.
    Q_INVOKABLE QVariant value(const QString& key) const;
    Q_INVOKABLE bool setValue(const QString& key, const QVariant& value);

signals:
    // A key's value was set, removed, or changed by another process.
    void changed(const QString& key);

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

    UserDefaults(const QString& filePath, bool, QObject* parent);
    void watch();
    std::optional<Entry> entry(const QString& key) const;
    bool store(const QString& key, std::optional<Entry> entry);
    // What store() writes: `decide` gets the entry stored now and returns false to
    // write nothing, else sets the entry to store (none: remove).
    using Decision = std::function<bool(const std::optional<Entry>& stored, std::optional<Entry>* entry)>;
    bool storeDeciding(const QString& key, const Decision& decide);
    void refreshIfChanged() const;
    // The file's values; a damaged one is moved aside first. `usable` false: the file is
    // there but could be neither read nor moved aside, so it must not be written over.
    // Each problem is told to StoredFileProblems.
    QHash<QString, Entry> loadFile(Stamp* stamp, bool* usable = nullptr) const;
    // Takes the values read; returns the keys (but `except`) whose values changed.
    QStringList adopt(QHash<QString, Entry> values, const Stamp& stamp, const QString& except = {}) const;
    void announce(const QStringList& keys) const;
    Stamp currentStamp() const;

    QString m_path;
    mutable QHash<QString, Entry> m_values;
    mutable Stamp m_stamp;
    QFileSystemWatcher* m_watcher = nullptr;
};
