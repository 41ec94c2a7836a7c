#pragma once

#include "app/pluginmarket/QivletPluginMarketItem.h"

#include <QList>

// The shelf compiled into the application: three items, always the same.
namespace QivletPluginMarketCatalog {

// Built once, on first use, and never changed.
const QList<QivletPluginMarketItem>& items();

}  // namespace QivletPluginMarketCatalog
