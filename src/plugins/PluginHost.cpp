#include "plugins/PluginHost.h"

#include "platform/UrlOpener.h"
#include "plugins/HostActionParams.h"
#include "plugins/HostAgentBridge.h"
#include "plugins/HostHotkeyRegistry.h"
#include "plugins/HostTextInjector.h"
#include "plugins/JSONRPCError.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QThreadPool>
#include <QUrl>


namespace {

JSONRPCError notPermitted(const QString& method)
{
    return {JSONRPCError::methodNotFound, QStringLiteral("Method ") + method + QStringLiteral(" not in plugin permissions"),
            std::nullopt};
}

JSONValue object(std::initializer_list<std::pair<const QString, JSONValue>> members)
{
    return JSONValue(JSONValue::Object(members));
}

// The host's log line for "host/log", within the plug-in's log budget.
void writeLog(PluginClient& client, const std::optional<JSONValue>& params)
{
    // Params may be a plain string, which is the whole message, or an object with "level" and
    // "message". A member that is absent or no string keeps its default, so {"message":"hi"} is
    // logged as "[plugin:info] hi" and missing params give an empty message.
    QString level = QStringLiteral("info");
    QString message;
    if (params) {
        if (const QString* text = params->as<QString>()) {
            message = *text;
        } else if (const JSONValue::Object* members = params->as<JSONValue::Object>()) {
            if (const auto it = members->find(QStringLiteral("level")); it != members->end() && it->second.as<QString>())
                level = *it->second.as<QString>();
            if (const auto it = members->find(QStringLiteral("message")); it != members->end() && it->second.as<QString>())
                message = *it->second.as<QString>();
        }
    }
    client.writeLogLine((QStringLiteral("[plugin:") + level + QStringLiteral("] ") + message + QLatin1Char('\n')).toUtf8());
}

// Runs `work` on the GUI thread, later.
void onGuiThread(std::function<void()> work)
{
    // A queued call goes through the event loop even when the caller is already on the GUI thread,
    // so the work never runs inside the caller.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void openOnGuiThread(UrlOpener* opener, const QUrl& url, const PluginRequestReply& reply)
{
    // The lambda copies the URL and the reply because the handler has returned by the time it
    // runs. Without an opener the plug-in still gets an answer, "opened": false, instead of
    // waiting for one.
    onGuiThread([opener, url, reply] {
        if (!opener) {
            reply.succeed(object({{QStringLiteral("opened"), false}}));
            return;
        }
        opener->open(url, [reply](bool opened) { reply.succeed(object({{QStringLiteral("opened"), opened}})); });
    });
}

}  // namespace

// The names announced here and those installed in registerDefaultHandlers must stay the same set:
// a new host method needs an entry in both.
const QStringList& PluginHost::availableHostMethods()
{
    static const QStringList methods{QStringLiteral("host/getInfo"),     QStringLiteral("host/log"),
                                     QStringLiteral("host/getSwitchState"), QStringLiteral("host/openUrl"),
                                     QStringLiteral("host/openPath"),    QStringLiteral("host/pasteText"),
                                     QStringLiteral("host/registerGlobalHotkey"), QStringLiteral("host/unregisterGlobalHotkey")};
    return methods;
}

PluginHost::PluginHost(std::shared_ptr<PluginClient> client, HostAppInfo appInfo, std::optional<QSet<QString>> permissions,
                       PluginHostServices services)
    : m_client(std::move(client)),
      m_appInfo(std::move(appInfo)),
      m_permissions(std::move(permissions)),
      m_services(std::move(services))
{
}

bool PluginHost::allows(const QString& method) const
{
    return m_permissions && m_permissions->contains(method);
}

// Hotkeys are found by the client's address, so this must run while the host still holds the
// client under which they were registered.
void PluginHost::cleanup()
{
    if (m_services.hotkeys)
        m_services.hotkeys->unregisterAll(m_client.get());
}

void PluginHost::installGated(const QString& method, PluginClient::RequestHandler handler)
{
    // The permission is looked up once, at installation, and kept in the closure. A refused method
    // gets a handler too, so that the plug-in is told about the permission by name.
    const bool allowed = allows(method);
    m_client->setRequestHandler(method, [method, allowed, handler](std::optional<JSONValue> params, PluginRequestReply reply) {
        if (!allowed) {
            reply.fail(notPermitted(method));
            return;
        }
        handler(std::move(params), std::move(reply));
    });
}

void PluginHost::registerDefaultHandlers()
{
    const HostAppInfo info = m_appInfo;
    const PluginHostServices services = m_services;
    // The client keeps these closures and the host owns the client, so a strong pointer here would
    // keep both alive for good. For a host not owned by a shared_ptr this pointer is empty, and
    // hotkey registration is then refused.
    const std::weak_ptr<PluginHost> weakHost = weak_from_this();

    installGated(QStringLiteral("host/getInfo"), [info](std::optional<JSONValue>, PluginRequestReply reply) {
        reply.succeed(JSONValue::fromQJson(info.toJson()).value());
    });
    // The client calls its handlers itself, so it is there while one runs.
    installGated(QStringLiteral("host/log"), [client = m_client.get()](std::optional<JSONValue> params, PluginRequestReply reply) {
        writeLog(*client, params);
        reply.succeed(JSONValue::null());
    });
    installGated(QStringLiteral("host/getSwitchState"), [services](std::optional<JSONValue>, PluginRequestReply reply) {
        // The socket work blocks for up to the time-outs: never on the client's thread.
        QThreadPool::globalInstance()->start([path = services.agentSocketPath, reply] {
            const std::optional<qint64> lever = HostAgentBridge::readSwitchState(path);
            // No reading gives "switchState": null with "agentReachable": false; a reading of 1
            // gives 1 and true.
            reply.succeed(object({{QStringLiteral("switchState"), lever ? JSONValue(*lever) : JSONValue::null()},
                                  {QStringLiteral("agentReachable"), lever.has_value()}}));
        });
    });
    installGated(QStringLiteral("host/openUrl"), [services](std::optional<JSONValue> params, PluginRequestReply reply) {
        const QString method = QStringLiteral("host/openUrl");
        const QUrl url(HostActionParams::requiredString(params, QStringLiteral("url"), method), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Only web addresses go to the desktop opener; a "file:" URL, for example, is refused. The
        // check stands before the hop to the GUI thread, so that the exception leaves through the
        // handler call and not through the event loop.
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            throw JSONRPCError{JSONRPCError::invalidParams, QStringLiteral("host/openUrl expects an http(s) URL"), std::nullopt};
        openOnGuiThread(services.urlOpener, url, reply);
    });
    installGated(QStringLiteral("host/openPath"), [services](std::optional<JSONValue> params, PluginRequestReply reply) {
        const QString path = HostActionParams::requiredString(params, QStringLiteral("path"), QStringLiteral("host/openPath"));
        // Taken as it is: no ~ expansion, no check that it exists; relative to our working folder.
        openOnGuiThread(services.urlOpener, QUrl::fromLocalFile(QDir::current().absoluteFilePath(path)), reply);
    });
    installGated(QStringLiteral("host/pasteText"), [services](std::optional<JSONValue> params, PluginRequestReply reply) {
        const QString text = HostActionParams::requiredString(params, QStringLiteral("text"), QStringLiteral("host/pasteText"));
        onGuiThread([injector = services.textInjector, text, reply] {
            // A missing injector short-circuits to false and is answered like a paste that failed.
            const bool pasted = injector && injector->paste(text);
            reply.succeed(object({{QStringLiteral("pasted"), pasted}}));
        });
    });
    installGated(QStringLiteral("host/registerGlobalHotkey"), [weakHost](std::optional<JSONValue> params, PluginRequestReply reply) {
        // The locked pointer keeps the host, and with it the client, alive until the registration
        // is done.
        const std::shared_ptr<PluginHost> host = weakHost.lock();
        if (!host || !host->m_services.hotkeys)
            throw JSONRPCError{JSONRPCError::internalError, QStringLiteral("PluginHost is unavailable"), std::nullopt};
        const QString method = QStringLiteral("host/registerGlobalHotkey");
        const QString hotkey = HostActionParams::requiredString(params, QStringLiteral("hotkey"), method);
        const QString callback = HostActionParams::requiredString(params, QStringLiteral("callbackMethod"), method);
        // The registry gets the client along with the callback method name, and the token it
        // returns is what the plug-in later passes to host/unregisterGlobalHotkey.
        const QString token = host->m_services.hotkeys->registerHotkey(hotkey, callback, host->m_client);
        reply.succeed(object({{QStringLiteral("token"), token}}));
    });
    installGated(QStringLiteral("host/unregisterGlobalHotkey"), [services](std::optional<JSONValue> params, PluginRequestReply reply) {
        const QString token = HostActionParams::requiredString(params, QStringLiteral("token"), QStringLiteral("host/unregisterGlobalHotkey"));
        // The answer is the same with or without a registry, and does not tell whether the token
        // was known.
        if (services.hotkeys)
            services.hotkeys->unregister(token);
        reply.succeed(object({{QStringLiteral("unregistered"), true}}));
    });
}
