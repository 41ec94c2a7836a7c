/*
 * Forwards secret operations to a backend made on the first of them. backend() tries to make it
 * once; if that fails, each operation reports Failed through answerLater() instead.
 */
#include "platform/OnDemandSecretBackend.h"

#include "platform/SecretsModule.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// The answer of a service that cannot be reached, after the call returns.
void answerLater(std::function<void()> answer)
{
    // Queued on the application object, so the callback runs from its event loop and never inside
    // the caller's own call. This needs a living application object.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(answer), Qt::QueuedConnection);
}

}  // namespace

OnDemandSecretBackend::OnDemandSecretBackend(QString service, Make make)
    : m_service(std::move(service))
    , m_make(std::move(make))
{
}

OnDemandSecretBackend::~OnDemandSecretBackend() = default;

// The default Make; `whyNot` is touched only on failure.
std::unique_ptr<SecretBackend> OnDemandSecretBackend::madeByModule(const QString& service, QString& whyNot)
{
    std::unique_ptr<SecretBackend> made = SecretsModule::makeBackend(service);
    if (!made)
        whyNot = SecretsModule::errorString();
    return made;
}

SecretBackend* OnDemandSecretBackend::backend()
{
    // The flag is separate from the pointer so that a failure is remembered too: no second attempt
    // and no second warning.
    if (!m_tried) {
        m_tried = true;
        QString whyNot;
        m_backend = m_make(m_service, whyNot);
        if (!m_backend)
            qWarning("secret store: the secret service's module cannot be opened (%s)", qPrintable(whyNot));
    }
    return m_backend.get();
}

void OnDemandSecretBackend::read(const QString& key, ReadDone done)
{
    // Creation happens on the calling thread, so the first operation also bears the cost of
    // loading.
    if (SecretBackend* const made = backend())
        made->read(key, std::move(done));
    else
        answerLater([done = std::move(done)] { done(Outcome::Failed, QString()); });
}

void OnDemandSecretBackend::write(const QString& key, const QString& value, WriteDone done)
{
    if (SecretBackend* const made = backend())
        made->write(key, value, std::move(done));
    else
        answerLater([done = std::move(done)] { done(Outcome::Failed); });
}

void OnDemandSecretBackend::remove(const QString& key, WriteDone done)
{
    if (SecretBackend* const made = backend())
        made->remove(key, std::move(done));
    else
        answerLater([done = std::move(done)] { done(Outcome::Failed); });
}
