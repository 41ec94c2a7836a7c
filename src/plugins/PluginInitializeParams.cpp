/*
 * Builds the JSON object sent to a plug-in when it is initialized.
 */
#include "plugins/PluginInitializeParams.h"

#include <QJsonArray>

QJsonObject PluginInitializeParams::toJson() const
{
    return {{QStringLiteral("host"), host.toJson()}, {QStringLiteral("hostMethods"), QJsonArray::fromStringList(hostMethods)}};
}
