#pragma once

#include "foundation/PendingSteps.h"
#include "foundation/Scheduler.h"
#include "platform/SecretBackend.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// The application's secrets, read and written synchronously over a cache that
// mirrors the secret service. start() reads every known key; the store is ready
// once all have answered. A change updates the cache at once and goes out as a
// job, one job per key at a time (a change made while one runs waits, and only
// the latest waits).
//
// Session mode: without a backend, when a read fails for another reason than a
// missing item, when the service does not answer within `patience`, or when a
// write fails, the store keeps everything in memory for the rest of the run and
// stops writing to the service (removals are still tried). Values never reach a
// log or a file in the clear.
class SecretStore : public QObject {
    Q_OBJECT
public:
    // Called once the change has settled: true when the service holds it.
    using Completion = std::function<void(bool persisted)>;

    SecretStore(SecretBackend* backend, QStringList keys, Scheduler& scheduler = Scheduler::standard(),
                std::chrono::milliseconds patience = std::chrono::seconds(30), QObject* parent = nullptr);
    ~SecretStore() override;

    void start();
    bool isReady() const { return m_ready.released(); }
    // False in session mode.
    bool isAvailable() const { return m_available; }
    // A secret service was given at all (session mode may still have been entered).
    bool hasService() const { return m_backend != nullptr; }
    // A write to the service failed during this run.
    bool writeFailed() const { return m_writeFailed; }
    // Runs `step` now when ready, else once the store becomes ready.
    void whenReady(std::function<void()> step);

    // The empty text when no value is stored.
    QString value(const QString& key) const { return m_values.value(key); }
    // An empty value removes the item.
    void setValue(const QString& key, const QString& value, Completion done = {});
    void remove(const QString& key, Completion done = {});

    // The process's store, as the application installed it; without one a store
    // in session mode.
    static SecretStore& shared();
    static void setShared(SecretStore* store);

signals:
    void ready();
    void sessionModeEntered();
    void writeFailedFor(const QString& key);
    void valueChanged(const QString& key);

private:
    struct Change {
        std::optional<QString> value;  // nullopt: remove
        std::vector<Completion> completions;
    };
    struct KeyJobs {
        bool running = false;
        bool runningIsRemoval = false;
        quint64 generation = 0;
        Scheduler::TimerId timer = 0;
        std::vector<Completion> runningCompletions;
        std::optional<Change> next;
    };

    void change(const QString& key, std::optional<QString> value, Completion done);
    void startJob(const QString& key, Change change);
    void finishJob(const QString& key, quint64 generation, SecretBackend::Outcome outcome);
    void readAnswered(const QString& key, SecretBackend::Outcome outcome, const QString& value);
    void enterSessionMode(const char* reason);
    void becomeReady();

    SecretBackend* m_backend;
    QStringList m_keys;
    Scheduler& m_scheduler;
    std::chrono::milliseconds m_patience;
    bool m_started = false;
    bool m_available;
    bool m_writeFailed = false;
    QHash<QString, QString> m_values;
    QSet<QString> m_unread;
    QSet<QString> m_changedBeforeRead;
    QHash<QString, KeyJobs> m_jobs;
    PendingSteps m_ready;
    ScopedTimer m_preloadDeadline;
};
