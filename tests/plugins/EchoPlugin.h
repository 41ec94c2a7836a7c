#pragma once

#include "foundation/Scheduler.h"
#include "plugins/PluginClient.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <memory>

// The echo fake plug-in under a client, made to call the host: ask() has it send
// a request and returns the host's reply as the plug-in read it.
class EchoPlugin {
public:
    explicit EchoPlugin(Scheduler& scheduler);

    const std::shared_ptr<PluginClient>& client() const { return m_client; }
    bool start() { return m_client->start(); }

    // The reply object ("result" or "error"); empty when none came.
    QJsonObject ask(const QString& method, const QJsonValue& params = QJsonValue(QJsonValue::Undefined));
    // The "callback/..." requests the plug-in received, in order.
    QList<QJsonObject> callbacks() const;
    const QList<QJsonObject>& received() const { return *m_received; }

private:
    std::shared_ptr<PluginClient> m_client;
    std::shared_ptr<QList<QJsonObject>> m_received = std::make_shared<QList<QJsonObject>>();
    int m_nextID = 0;
};
