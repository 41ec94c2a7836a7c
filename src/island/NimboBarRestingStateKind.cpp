/*
 * Gives each resting state kind its label, and all kinds one shared settings page title.
 */
#include "island/NimboBarRestingStateKind.h"

namespace NimboBarRestingStateKinds {

QString title(NimboBarRestingStateKind kind)
{
    switch (kind) {
    case NimboBarRestingStateKind::automatic: return QStringLiteral("自动");
    case NimboBarRestingStateKind::space: return QStringLiteral("空间");
    case NimboBarRestingStateKind::running: return QStringLiteral("运行");
    case NimboBarRestingStateKind::waiting: return QStringLiteral("等待");
    }
    return {};
}

// The parameter has no name because the result does not depend on it.
QString configPageTitle(NimboBarRestingStateKind) { return QStringLiteral("常驻岛配置"); }

}  // namespace NimboBarRestingStateKinds
