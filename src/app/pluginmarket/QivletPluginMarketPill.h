#pragma once

#include "app/pluginmarket/QivletInstalledPluginsStore.h"
#include "app/pluginmarket/QivletPluginMarketItem.h"

#include <QString>

// The title and tint of a status pill. The tint is a colour name the market theme
// resolves: a system colour ("green", "secondary", ...) or one of its own
// ("QivletPluginMarket.accent").
struct QivletPluginMarketPill {
    QString title;
    QString tint;

    bool operator==(const QivletPluginMarketPill&) const = default;

    // An installed plug-in: stopped by the user, running, stopped by the host or ended
    // (with why), failed to load, or waiting.
    static QivletPluginMarketPill forPlugin(const QivletInstalledPluginsStore::InstalledPlugin& plugin);
    static QivletPluginMarketPill forStatus(QivletPluginMarketItem::Status status);
};
