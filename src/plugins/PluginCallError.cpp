/*
 * Picks the text by the alternative held; with three ruled out, the last pointer cannot be null.
 */
#include "plugins/PluginCallError.h"

QString PluginCallError::description() const
{
    if (const auto* client = clientError())
        return client->description();
    if (const auto* rpc = rpcError())
        return QStringLiteral("JSON-RPC error %1: %2").arg(rpc->code).arg(rpc->message);
    if (isCancelled())
        return QStringLiteral("cancelled");
    return writeFailure()->description;
}
