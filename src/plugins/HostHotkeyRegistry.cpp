/*
 * Registrations sit in a vector behind a mutex. Each change to them ends in
 * requestObserverUpdate(), which queues updateObserver() to the GUI thread when the observer's
 * state no longer fits them. Key events come in through handle(), which copies the matches under
 * the lock and queues a call on each client's thread. The mutex is not held while the observer is
 * started or stopped, or while a client is called.
 */
#include "plugins/HostHotkeyRegistry.h"

#include "plugins/JSONRPCError.h"
#include "plugins/PluginClient.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

HostHotkeyRegistry::HostHotkeyRegistry(GlobalKeyObserver& observer) : m_observer(observer)
{
    // Steps queued to m_guiThread run in the thread it lives in, so it has to move to the
    // application's thread in case the registry is first built on another one.
    if (QCoreApplication* application = QCoreApplication::instance())
        m_guiThread.moveToThread(application->thread());
}

HostHotkeyRegistry::~HostHotkeyRegistry()
{
    // The observer's handler captures this, so it must not run on after the registry is gone.
    if (m_observing)
        m_observer.stop();
}

HostHotkeyRegistry& HostHotkeyRegistry::shared()
{
    // Never deleted, so the reference stays valid through static destruction at exit.
    static auto* const registry = new HostHotkeyRegistry(GlobalKeyObserver::system());
    return *registry;
}

QString HostHotkeyRegistry::registerHotkey(const QString& hotkey, const QString& callbackMethod,
                                           std::shared_ptr<PluginClient> client)
{
    const std::optional<ParsedHotkey> parsed = ParsedHotkey::parse(hotkey);
    if (!parsed)
        throw JSONRPCError{JSONRPCError::invalidParams, QStringLiteral("Unsupported global hotkey: ") + hotkey, std::nullopt};
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    {
        const std::lock_guard lock(m_mutex);
        m_registrations.push_back({token, *parsed, callbackMethod, std::move(client)});
    }
    // Called after the lock's block has ended, because it takes the same mutex, which is not
    // recursive.
    requestObserverUpdate();
    return token;
}

void HostHotkeyRegistry::unregister(const QString& token)
{
    std::vector<Registration> removed;  // clients are released outside the lock
    {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                                     [&](const Registration& r) { return r.token == token; });
        if (it != m_registrations.end()) {
            removed.push_back(std::move(*it));
            m_registrations.erase(it);
        }
    }
    requestObserverUpdate();
}

void HostHotkeyRegistry::unregisterAll(const PluginClient* client)
{
    std::vector<Registration> removed;
    {
        const std::lock_guard lock(m_mutex);
        // Keeps the other registrations in their order and gathers this client's at the end: A1 B1
        // A2 becomes B1 A1 A2 when A leaves, with kept pointing at A1. The tail is moved out
        // before the erase, so the clients are released after the lock.
        const auto kept = std::stable_partition(m_registrations.begin(), m_registrations.end(),
                                                [&](const Registration& r) { return r.client.get() != client; });
        std::move(kept, m_registrations.end(), std::back_inserter(removed));
        m_registrations.erase(kept, m_registrations.end());
    }
    requestObserverUpdate();
}

int HostHotkeyRegistry::count() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_registrations.size());
}

int HostHotkeyRegistry::count(const PluginClient* client) const
{
    const std::lock_guard lock(m_mutex);
    return int(std::count_if(m_registrations.begin(), m_registrations.end(),
                             [&](const Registration& r) { return r.client.get() == client; }));
}

void HostHotkeyRegistry::requestObserverUpdate()
{
    {
        const std::lock_guard lock(m_mutex);
        // One queued step settles any number of changes; none while the observer
        // already matches the registrations.
        if (m_updateQueued || m_observing == !m_registrations.empty())
            return;
        m_updateQueued = true;
    }
    // Queued even when the caller is on the GUI thread, so the observer is not started or stopped
    // in the middle of a register or unregister call.
    QMetaObject::invokeMethod(&m_guiThread, [this] { updateObserver(); }, Qt::QueuedConnection);
}

// On the GUI thread.
void HostHotkeyRegistry::updateObserver()
{
    bool wanted = false;
    {
        const std::lock_guard lock(m_mutex);
        m_updateQueued = false;
        wanted = !m_registrations.empty();
    }
    if (wanted && !m_observer.isRunning()) {
        m_observer.start([this](const GlobalKeyEvent& event) { handle(event); });
    } else if (!wanted && m_observer.isRunning()) {
        m_observer.stop();
    }
    const std::lock_guard lock(m_mutex);
    // Stores what the observer reports, not what was wanted: if it is not running after start(),
    // m_observing stays false and the next registration queues another try.
    m_observing = m_observer.isRunning();
}

// On the GUI thread, for every key-down observed.
void HostHotkeyRegistry::handle(const GlobalKeyEvent& event)
{
    // The copies share ownership of their clients, so a match stays valid after the lock is
    // dropped even if it is unregistered meanwhile.
    std::vector<Registration> matched;
    {
        const std::lock_guard lock(m_mutex);
        for (const Registration& registration : m_registrations) {
            if (registration.hotkey.matches(event.keyCode, event.modifiers))
                matched.push_back(registration);
        }
    }
    for (Registration& registration : matched) {
        const JSONValue params(JSONValue::Object{{QStringLiteral("token"), registration.token},
                                                 {QStringLiteral("hotkey"), registration.hotkey.display}});
        // Read before the capture below moves the shared pointer out and leaves
        // registration.client null.
        PluginClient* target = registration.client.get();
        // On the client's own thread, later: a slow plug-in never holds up the key path.
        QMetaObject::invokeMethod(
            target,
            [client = std::move(registration.client), method = registration.callbackMethod, params] {
                // The lambda owns the client until the call is made; the empty handler drops the
                // answer.
                client->call(method, params, std::nullopt, [](PluginCallResult) {});
            },
            Qt::QueuedConnection);
    }
}
