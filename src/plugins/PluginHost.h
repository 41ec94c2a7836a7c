#pragma once

#include "plugins/HostAppInfo.h"
#include "plugins/PluginClient.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Binds one plug-in's client to the "host/*" methods. Every handler first
// passes the permission gate: a method missing from the permissions is
// refused with -32601. No permission set means no method is allowed.
class PluginHost {
public:
    static const QStringList& availableHostMethods();

    PluginHost(std::shared_ptr<PluginClient> client, HostAppInfo appInfo, std::optional<QSet<QString>> permissions);

    const std::shared_ptr<PluginClient>& client() const { return m_client; }
    const HostAppInfo& appInfo() const { return m_appInfo; }
    const std::optional<QSet<QString>>& permissions() const { return m_permissions; }

    bool allows(const QString& method) const;
    // Installs the gated handler of every host method built so far.
    void registerDefaultHandlers();

private:
    std::shared_ptr<PluginClient> m_client;
    HostAppInfo m_appInfo;
    std::optional<QSet<QString>> m_permissions;
};
