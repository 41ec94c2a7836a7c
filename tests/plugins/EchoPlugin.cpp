/*
 * Makes the echo plug-in send requests to the host and collects what it reads back. ask() wraps a
 * JSON-RPC request in an echo/send notification; string lines reported through echo/received are
 * parsed into m_received, which ask() searches by id and callbacks() filters by method.
 */
#include "EchoPlugin.h"

#include "support/BuiltProgram.h"

#include <QJsonDocument>
#include <QTest>

EchoPlugin::EchoPlugin(Scheduler& scheduler)
    : m_client(std::make_shared<PluginClient>(BuiltProgram::helper("plugin-echo"), QStringList(),
                                              std::nullopt, std::nullopt, scheduler))
{
    // The handler holds its own share of the list, so the list stays valid for as long as the
    // handler exists, even past this object.
    m_client->setNotificationHandler(QStringLiteral("echo/received"), [received = m_received](std::optional<JSONValue> params) {
        if (const QString* line = params ? params->as<QString>() : nullptr)
            received->append(QJsonDocument::fromJson(line->toUtf8()).object());
    });
}

QJsonObject EchoPlugin::ask(const QString& method, const QJsonValue& params)
{
    // The list is never cleared, so ids must not repeat: ask-1, ask-2 and so on.
    const QString id = QStringLiteral("ask-%1").arg(++m_nextID);
    QJsonObject request{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
    if (!params.isUndefined())
        request.insert("params", params);
    if (m_client->notify(QStringLiteral("echo/send"), JSONValue::fromQJson(request)))
        return {};
    QJsonObject reply;
    (void)QTest::qWaitFor(
        [&] {
            for (const QJsonObject& message : *m_received) {
                // A request in the list could carry the same id, so only a message without a
                // method counts as the reply.
                if (message.value("id") == id && !message.contains("method")) {
                    reply = message;
                    return true;
                }
            }
            return false;
        },
        20000);
    // Still empty if no reply came within 20 seconds. The wait processes events, so messages can
    // be added to the list meanwhile.
    return reply;
}

QList<QJsonObject> EchoPlugin::callbacks() const
{
    QList<QJsonObject> result;
    for (const QJsonObject& message : *m_received) {
        if (message.value("method").toString().startsWith("callback/"))
            result.append(message);
    }
    return result;
}
