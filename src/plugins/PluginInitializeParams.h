#pragma once

#include "plugins/HostAppInfo.h"

#include <QJsonObject>
#include <QStringList>

// The params of "plugin/initialize": who the host is and the host methods it offers.
struct PluginInitializeParams {
    HostAppInfo host;
    QStringList hostMethods;

    QJsonObject toJson() const;
};
