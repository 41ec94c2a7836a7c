#pragma once

#include "plugins/HostAppInfo.h"
#include "plugins/PluginClient.h"
#include "plugins/PluginHostServices.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Binds one plug-in's client to the "host/*" methods. Every handler first
// passes the permission gate: a method missing from the permissions is
// refused with -32601. No permission set means no method is allowed.
//
// Make it with std::make_shared: the hotkey handler holds the host weakly and
// answers "PluginHost is unavailable" once it is gone. The handlers answer
// from wherever their work runs: the daemon is asked on a pool thread, the
// opener and the paste run on the GUI thread.
class PluginHost : public std::enable_shared_from_this<PluginHost> {
public:
    static const QStringList& availableHostMethods();

    PluginHost(std::shared_ptr<PluginClient> client, HostAppInfo appInfo, std::optional<QSet<QString>> permissions,
               PluginHostServices services = PluginHostServices::system());

    const std::shared_ptr<PluginClient>& client() const { return m_client; }
    const HostAppInfo& appInfo() const { return m_appInfo; }
    const std::optional<QSet<QString>>& permissions() const { return m_permissions; }
    const PluginHostServices& services() const { return m_services; }

    bool allows(const QString& method) const;
    // Installs the gated handler of every host method, on the client's thread.
    void registerDefaultHandlers();
    // Removes every hotkey of this host's client.
    void cleanup();

private:
    void installGated(const QString& method, PluginClient::RequestHandler handler);

    std::shared_ptr<PluginClient> m_client;
    HostAppInfo m_appInfo;
    std::optional<QSet<QString>> m_permissions;
    PluginHostServices m_services;
};
