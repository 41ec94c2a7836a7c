/*
 * Words the state of a tool's hooks for the user. wanting() and badgeSuffix() describe the tool as
 * last read, while replaced() needs the reading taken before the install. The switches have no
 * default, so a new HookState needs its own case in each.
 */
#include "agentmanager/AiToolTexts.h"

#include "foundation/Paths.h"

#include <QDir>

namespace AiToolTexts {

namespace {

QString where(const HookReading& hooks)
{
    // A line of 0 or less means no known line, and the file is then named alone.
    return hooks.line > 0 ? QStringLiteral("（%1 第 %2 行）").arg(shortPath(hooks.file)).arg(hooks.line)
                          : QStringLiteral("（%1）").arg(shortPath(hooks.file));
}

}  // namespace

QString shortPath(const QString& path)
{
    const QString home = QDir::cleanPath(Paths::home());
    // The added slash keeps sibling folders apart: with home /home/u, /home/u/x becomes ~/x but
    // /home/u2/x stays whole.
    return path.startsWith(home + QLatin1Char('/')) ? QStringLiteral("~") + path.mid(home.size()) : path;
}

QString wanting(const AiToolStatus& tool)
{
    if (!tool.wanting())
        return {};
    switch (tool.hooks.state) {
    case HookState::none: return tool.name + QStringLiteral(" 还没有装 Hook");
    case HookState::older: return tool.name + QStringLiteral(" 的 Hook 来自更早的版本") + where(tool.hooks);
    case HookState::foreign:
        return tool.name + QStringLiteral(" 的 Hook 运行另一处安装的 ") + shortPath(tool.hooks.program) + where(tool.hooks);
    case HookState::unreadable: return tool.name + QStringLiteral(" 读不了自己的配置文件（") + shortPath(tool.hooks.file) + QStringLiteral("）");
    // Current hooks get past the check above only when trust was refused or is pending, hence the
    // sentence after the switch.
    case HookState::current: break;
    }
    return tool.name + QStringLiteral(" 的 Hook 待信任：重启 ") + tool.name
           + QStringLiteral("，在“Hooks need review”中选“Trust all and continue”");
}

QString badgeSuffix(const AiToolStatus& tool)
{
    if (!tool.present)
        return QStringLiteral(" · 未安装");
    switch (tool.hooks.state) {
    case HookState::older: return QStringLiteral(" · 旧版");
    case HookState::foreign: return QStringLiteral(" · 另一处安装");
    case HookState::unreadable: return QStringLiteral(" · 文件读不了");
    // An empty `trusted`, from a tool that asks for no trust, adds nothing to the badge.
    case HookState::current: return tool.trusted == false ? QStringLiteral(" · 待信任") : QString();
    case HookState::none: break;
    }
    return {};
}

QString replaced(const HookReading& before)
{
    switch (before.state) {
    case HookState::older: return QStringLiteral("原来的 Hook 来自更早的版本，已换成本版本的。");
    case HookState::foreign:
        return QStringLiteral("原来的 Hook 运行另一处安装的 ") + shortPath(before.program) + QStringLiteral("，已改为运行本机这一份。");
    case HookState::none:
    case HookState::current:
    case HookState::unreadable: break;
    }
    return {};
}

}  // namespace AiToolTexts
