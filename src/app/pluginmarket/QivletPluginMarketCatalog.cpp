/*
 * Holds the built-in shelf as one constant list, handed out by reference so that pointers to its
 * entries stay valid while the program runs. The pane model features the first item in
 * development, here the keypad, and shelves the other two in the order written.
 */
#include "app/pluginmarket/QivletPluginMarketCatalog.h"

namespace QivletPluginMarketCatalog {

const QList<QivletPluginMarketItem>& items()
{
    using S = QivletPluginMarketItem::Status;
    // Ids must stay unique: the pane model looks an item up by its id, taking the first match, and
    // leaves out of the shelf whatever shares the featured item's id.
    static const QList<QivletPluginMarketItem> catalogue{
        {QStringLiteral("dev.qivlet.dorrel-keypad"), QStringLiteral("Dorrel Portable Keypad"), QStringLiteral("0.1.0"),
         QStringLiteral("便携键区适配器：布局/绑定查询、companion 热键安装，以及 openUrl / pasteText 等宿主动作分发。"),
         QStringLiteral("plugins/dorrel-keypad"),
         {QStringLiteral("host/getInfo"), QStringLiteral("host/log"), QStringLiteral("host/getSwitchState"),
          QStringLiteral("host/openUrl"), QStringLiteral("host/openPath"), QStringLiteral("host/pasteText"),
          QStringLiteral("host/registerGlobalHotkey")},
         S::inDevelopment, QStringLiteral("keyboard")},
        {QStringLiteral("dev.qivlet.example.typescript"), QStringLiteral("TypeScript Showcase"), QStringLiteral("0.1.0"),
         QStringLiteral("TypeScript SDK 示例：握手宿主、读取设备信息与拨杆状态，适合上手插件开发。"),
         QStringLiteral("sdks/typescript/examples/hello-plugin"),
         {QStringLiteral("host/getInfo"), QStringLiteral("host/log"), QStringLiteral("host/getSwitchState")},
         S::example, QStringLiteral("curlybraces")},
        {QStringLiteral("dev.qivlet.example.lever-counter"), QStringLiteral("Lever Counter"), QStringLiteral("0.1.0"),
         QStringLiteral("拨杆翻档计数示例：统计自动/手动档切换次数与停留时长，演示后台轮询与本地快照。"),
         QStringLiteral("sdks/typescript/examples/lever-counter"),
         {QStringLiteral("host/getInfo"), QStringLiteral("host/log"), QStringLiteral("host/getSwitchState")},
         S::example, QStringLiteral("switch.2")},
    };
    return catalogue;
}

}  // namespace QivletPluginMarketCatalog
