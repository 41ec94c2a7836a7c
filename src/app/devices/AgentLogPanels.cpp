/*
 * Keeps each picker title beside its source name in one compile-time table, so titles() and
 * source() share an order and cannot drift apart.
 */
#include "app/devices/AgentLogPanels.h"

#include <array>
#include <utility>

namespace AgentLogPanels {

namespace {

using Panel = std::pair<const char16_t*, const char*>;
constexpr std::array<Panel, count> panels{{
    {u"qivletconfig-agent 主日志", "agentLog"},
    {u"工具批准（permission-request.log）", "permissionRequestLog"},
    {u"~/.cursor/hooks.json", "cursorHooks"},
    {u"~/.cursor/cli-config.json", "cursorCliConfig"},
    {u"~/.codex/config.toml", "codexConfig"},
    {u"Codex Hook（codex-hook.log）", "codexHookLog"},
    {u"~/.kimi/config.toml", "kimiConfig"},
}};

}  // namespace

QStringList titles()
{
    QStringList list;
    for (const auto& [title, source] : panels)
        list << QString::fromUtf16(title);
    return list;
}

QString source(int panel)
{
    // An index outside 0-6, such as -1 or 7, is answered here, because the array access below
    // checks no bounds. Reordering the table must keep cursorCliConfigPanel on the cli-config row,
    // index 3.
    if (panel < 0 || panel >= count)
        return {};
    return QString::fromLatin1(panels[std::size_t(panel)].second);
}

}  // namespace AgentLogPanels
