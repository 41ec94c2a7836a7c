#include "app/pluginmarket/QivletPluginMarketPill.h"

#include "app/pluginmarket/QivletPluginMarketTheme.h"

// The first rule that matches wins: a disabled plug-in reads "已停用" even with an error.
QivletPluginMarketPill QivletPluginMarketPill::forPlugin(const QivletInstalledPluginsStore::InstalledPlugin& plugin)
{
    if (!plugin.enabled)
        return {QStringLiteral("已停用"), QStringLiteral("secondary")};
    if (plugin.loaded)
        return {QStringLiteral("运行中"), QStringLiteral("green")};
    // One the host stopped, or that ended while it ran, had loaded: the pill says why it stopped.
    if (plugin.error && plugin.stopReason)
        return {QStringLiteral("已停止：") + *plugin.stopReason, QStringLiteral("red")};
    if (plugin.error)
        return {QStringLiteral("加载失败"), QStringLiteral("red")};
    return {QStringLiteral("待加载"), QStringLiteral("orange")};
}

QivletPluginMarketPill QivletPluginMarketPill::forStatus(QivletPluginMarketItem::Status status)
{
    switch (status) {
    case QivletPluginMarketItem::Status::inDevelopment:
        return {QStringLiteral("开发中"), QStringLiteral("orange")};
    case QivletPluginMarketItem::Status::example:
        break;
    }
    return {QStringLiteral("示例"), QivletPluginMarketTheme::color(QivletPluginMarketTheme::Color::Accent).name()};
}
