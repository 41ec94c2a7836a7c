#pragma once

#include "platform/GlobalKeyObserver.h"
#include "plugins/ParsedHotkey.h"

#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class PluginClient;

// The global hotkeys of all plug-ins. While at least one is registered the key
// observer runs; every key-down it sees is matched against the registrations,
// and each match sends its plug-in the registration's callback request with
// {"token", "hotkey"}, without waiting for the answer. A registration holds its
// client until it is removed.
//
// register/unregister may be called from any thread. The observer is started
// and stopped on the GUI thread, in the order the changes happened; each step
// looks at the registrations as they are by then, so a registration that
// arrives while a stop is queued keeps the observer running.
class HostHotkeyRegistry {
public:
    explicit HostHotkeyRegistry(GlobalKeyObserver& observer);
    ~HostHotkeyRegistry();
    HostHotkeyRegistry(const HostHotkeyRegistry&) = delete;
    HostHotkeyRegistry& operator=(const HostHotkeyRegistry&) = delete;

    // The process's registry, on the desktop's key observer.
    static HostHotkeyRegistry& shared();

    // Returns the new registration's token (an upper-case UUID). Throws
    // JSONRPCError -32602 "Unsupported global hotkey: <text>" for text the parser
    // refuses; nothing is stored then.
    QString registerHotkey(const QString& hotkey, const QString& callbackMethod, std::shared_ptr<PluginClient> client);
    // An unknown token is ignored.
    void unregister(const QString& token);
    void unregisterAll(const PluginClient* client);

    int count() const;
    int count(const PluginClient* client) const;

private:
    struct Registration {
        QString token;
        ParsedHotkey hotkey;
        QString callbackMethod;
        std::shared_ptr<PluginClient> client;
    };

    void requestObserverUpdate();
    void updateObserver();
    void handle(const GlobalKeyEvent& event);

    GlobalKeyObserver& m_observer;
    QObject m_guiThread;  // context of the queued observer steps
    mutable std::mutex m_mutex;
    std::vector<Registration> m_registrations;  // in the order registered
    bool m_observing = false;
    bool m_updateQueued = false;
};
