/*
 * Runs each read, write and removal of a secret as a QtKeychain job of its own and reports the
 * result through the caller's callback. A shared helper sets the job up under the backend's
 * service name; the method then connects the finished signal before it starts the job, so that the
 * answer cannot be missed.
 */
#include "secrets/KeychainSecretBackend.h"

#include <qt6keychain/keychain.h>

namespace {

SecretBackend::Outcome outcomeOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return SecretBackend::Outcome::Done;
    case QKeychain::EntryNotFound:
        return SecretBackend::Outcome::NotFound;
    // Denied access or a keychain that cannot be reached ends here, so a caller can tell a missing
    // entry from a store that gave no answer.
    default:
        return SecretBackend::Outcome::Failed;
    }
}

template <typename JobType>
JobType* prepared(const QString& service, const QString& key)
{
    auto* job = new JobType(service);
    // The job deletes itself once it has finished, so no caller keeps or frees the pointer.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

}  // namespace

KeychainSecretBackend::KeychainSecretBackend(QString service) : m_service(std::move(service)) {}

void KeychainSecretBackend::read(const QString& key, ReadDone done)
{
    auto* job = prepared<QKeychain::ReadPasswordJob>(m_service, key);
    // The lambda holds the job and the callback but not the backend, so a job under way does not
    // depend on the backend's lifetime.
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)](QKeychain::Job*) {
        const Outcome outcome = outcomeOf(*job);
        // Both failure outcomes come with an empty string; only the outcome tells them from a
        // stored empty text.
        done(outcome, outcome == Outcome::Done ? job->textData() : QString());
    });
    job->start();
}

void KeychainSecretBackend::write(const QString& key, const QString& value, WriteDone done)
{
    auto* job = prepared<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, done = std::move(done)](QKeychain::Job*) { done(outcomeOf(*job)); });
    job->start();
}

void KeychainSecretBackend::remove(const QString& key, WriteDone done)
{
    auto* job = prepared<QKeychain::DeletePasswordJob>(m_service, key);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, done = std::move(done)](QKeychain::Job*) { done(outcomeOf(*job)); });
    job->start();
}
