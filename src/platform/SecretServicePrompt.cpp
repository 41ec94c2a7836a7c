/*
 * Subscribes to the prompt's Completed signal and then asks the service to show it. A failed
 * subscription, a failed Prompt call and the signal itself all end in answer(), which passes on
 * the first of them and drops the rest.
 */
#include "platform/SecretServicePrompt.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

}  // namespace

SecretServicePrompt::SecretServicePrompt(Done done, QObject* parent) : QObject(parent), m_done(std::move(done)) {}

void SecretServicePrompt::show(const QDBusConnection& bus, const QString& service, const QString& path, Done done,
                               QObject* parent)
{
    auto* prompt = new SecretServicePrompt(std::move(done), parent);
    QDBusConnection connection(bus);
    // Subscribed before the Prompt call goes out, so a quick Completed cannot slip past.
    if (!connection.connect(service, path, promptInterface, QStringLiteral("Completed"), prompt,
                            SLOT(completed(bool, QDBusVariant)))) {
        prompt->answer(false, {});
        return;
    }
    // No window of ours to attach the service's dialog to: an empty window id.
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, promptInterface, QStringLiteral("Prompt"));
    call << QString();
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), prompt);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, prompt, [prompt, watcher] {
        watcher->deleteLater();
        if (watcher->isError())
            prompt->answer(false, {});
    });
}

void SecretServicePrompt::completed(bool dismissed, const QDBusVariant& result) { answer(!dismissed, result.variant()); }

void SecretServicePrompt::answer(bool completed, const QVariant& result)
{
    if (!m_done)
        return;
    // Taken out of the object first: the callback may destroy the parent and this prompt with it,
    // and the function must outlive that while it runs.
    const Done done = std::move(m_done);
    m_done = nullptr;
    deleteLater();
    done(completed, result);
}
