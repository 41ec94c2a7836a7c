/*
 * Keeps the secrets in a memory cache and brings the backend in line with it through asynchronous
 * jobs. start() sends one read per key, and readAnswered() fills the cache until the last answer
 * or the shared deadline leads to becomeReady(). Changes go through change(), which updates the
 * cache first and then starts or queues a job; startJob() and finishJob() hand each key from one
 * job to the next. A failure on either path ends in enterSessionMode(), after which new values
 * stay in the cache.
 */
#include "platform/SecretStore.h"

#include <QPointer>

namespace {

QPointer<SecretStore> g_sharedStore;

}  // namespace

SecretStore::SecretStore(SecretBackend* backend, QStringList keys, Scheduler& scheduler,
                         std::chrono::milliseconds patience, QObject* parent)
    : QObject(parent)
    , m_backend(backend)
    , m_keys(std::move(keys))
    , m_scheduler(scheduler)
    , m_patience(patience)
    , m_available(backend != nullptr)
    , m_preloadDeadline(scheduler)
{
    m_keys.removeDuplicates();
}

SecretStore::~SecretStore()
{
    for (const KeyJobs& jobs : std::as_const(m_jobs))
        if (jobs.timer)
            m_scheduler.cancel(jobs.timer);
}

SecretStore& SecretStore::shared()
{
    if (g_sharedStore)
        return *g_sharedStore;
    // Created on the first call that finds no installed store, and never deleted. Having no
    // backend, it is ready as soon as start() returns.
    static SecretStore* sessionOnly = [] {
        auto* store = new SecretStore(nullptr, {});
        store->start();
        return store;
    }();
    return *sessionOnly;
}

void SecretStore::setShared(SecretStore* store) { g_sharedStore = store; }

void SecretStore::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_backend || m_keys.isEmpty()) {
        becomeReady();
        return;
    }
    // Filled before the first read goes out: a backend may answer from within read(), and a set
    // still being built could look empty and make the store ready too early.
    m_unread = QSet<QString>(m_keys.begin(), m_keys.end());
    m_preloadDeadline.startSingleShot(m_patience, [this] {
        if (isReady())
            return;
        enterSessionMode("the secret service did not answer in time");
        becomeReady();
    });
    QPointer<SecretStore> self(this);
    for (const QString& key : std::as_const(m_keys))
        m_backend->read(key, [self, key](SecretBackend::Outcome outcome, const QString& value) {
            if (self)
                self->readAnswered(key, outcome, value);
        });
}

void SecretStore::readAnswered(const QString& key, SecretBackend::Outcome outcome, const QString& value)
{
    // Removing the key also drops a second answer for it, so each key counts once.
    if (isReady() || !m_unread.remove(key))
        return;  // late: the store went on without it
    if (outcome == SecretBackend::Outcome::Failed)
        enterSessionMode("a stored item could not be read");
    else if (outcome == SecretBackend::Outcome::Done && !value.isEmpty() && !m_changedBeforeRead.contains(key))
        m_values.insert(key, value);
    if (m_unread.isEmpty())
        becomeReady();
}

void SecretStore::becomeReady()
{
    if (isReady())
        return;
    m_preloadDeadline.cancel();
    m_changedBeforeRead.clear();
    m_ready.release();
    emit ready();
}

void SecretStore::whenReady(std::function<void()> step) { m_ready.runOrKeep(std::move(step)); }

void SecretStore::setValue(const QString& key, const QString& value, Completion done)
{
    if (value.isEmpty()) {
        remove(key, std::move(done));
        return;
    }
    change(key, value, std::move(done));
}

void SecretStore::remove(const QString& key, Completion done) { change(key, std::nullopt, std::move(done)); }

void SecretStore::change(const QString& key, std::optional<QString> value, Completion done)
{
    if (!isReady())
        m_changedBeforeRead.insert(key);
    // setValue() turns empty values into removals, so a value here is not empty and always differs
    // from the empty text a missing key gives.
    const bool changed = value ? m_values.value(key) != *value : m_values.contains(key);
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
    if (changed)
        emit valueChanged(key);

    // In session mode values stay in memory; a removal is still tried, so that a
    // sign-out is not undone by an item the service kept.
    if (!m_backend || (!m_available && value)) {
        if (done)
            done(false);
        return;
    }
    KeyJobs& jobs = m_jobs[key];
    if (!jobs.running) {
        Change first{std::move(value), {}};
        if (done)
            first.completions.push_back(std::move(done));
        startJob(key, std::move(first));
        return;
    }
    // A later change replaces the waiting value but keeps its completions. With "a" being written,
    // setting "b" and then "c" sends only "c", and the callbacks of both hear how "c" went.
    if (!jobs.next)
        jobs.next = Change{};
    jobs.next->value = std::move(value);
    if (done)
        jobs.next->completions.push_back(std::move(done));
}

void SecretStore::startJob(const QString& key, Change change)
{
    KeyJobs& jobs = m_jobs[key];
    jobs.running = true;
    jobs.runningIsRemoval = !change.value.has_value();
    jobs.runningCompletions = std::move(change.completions);
    // Numbers the jobs of a key. If job 1 times out and job 2 starts, a late answer to job 1 still
    // carries 1 and finishJob() ignores it.
    const quint64 generation = ++jobs.generation;
    QPointer<SecretStore> self(this);
    // Set before the backend is called, so that finishJob() finds a timer to cancel even when the
    // answer comes at once.
    jobs.timer = m_scheduler.singleShot(m_patience, [self, key, generation] {
        if (self)
            self->finishJob(key, generation, SecretBackend::Outcome::Failed);
    });
    auto answered = [self, key, generation](SecretBackend::Outcome outcome) {
        if (self)
            self->finishJob(key, generation, outcome);
    };
    if (change.value)
        m_backend->write(key, *change.value, answered);
    else
        m_backend->remove(key, answered);
}

void SecretStore::finishJob(const QString& key, quint64 generation, SecretBackend::Outcome outcome)
{
    auto it = m_jobs.find(key);
    if (it == m_jobs.end() || !it->running || it->generation != generation)
        return;  // answered after its time-out
    KeyJobs& jobs = *it;
    m_scheduler.cancel(jobs.timer);
    jobs.timer = 0;
    jobs.running = false;
    // Removing an item that was not there leaves the service as wanted, so it counts as a success.
    const bool persisted = outcome == SecretBackend::Outcome::Done
                           || (jobs.runningIsRemoval && outcome == SecretBackend::Outcome::NotFound);
    // Moved out before any signal or callback runs: a handler that changes another key can insert
    // into m_jobs and invalidate `jobs`, and startJob() below refills the running completions.
    auto completions = std::move(jobs.runningCompletions);
    jobs.runningCompletions.clear();
    std::optional<Change> next = std::move(jobs.next);
    jobs.next.reset();

    if (!persisted) {
        m_writeFailed = true;
        enterSessionMode("a change could not be saved");
        emit writeFailedFor(key);
    }
    // The waiting change goes out before anyone hears of this one, so a change
    // made from a completion queues behind it.
    std::vector<Completion> refused;
    if (next) {
        if (!m_available && next->value)
            refused = std::move(next->completions);
        else
            startJob(key, std::move(*next));
    }
    for (auto& done : completions)
        done(persisted);
    for (auto& done : refused)
        done(false);
}

void SecretStore::enterSessionMode(const char* reason)
{
    if (!m_available)
        return;
    // Nothing sets this back to true, so session mode lasts as long as the store and is announced
    // once.
    m_available = false;
    qWarning("secret store: %s; secrets are kept in memory for this run only", reason);
    emit sessionModeEntered();
}
