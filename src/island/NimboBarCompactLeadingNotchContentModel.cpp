/*
 * Derives two display values for the capsule's leading side from the resting state in the
 * inherited model, computed on each read with nothing stored; the base class's contentChanged
 * tells QML to read them again.
 */
#include "island/NimboBarCompactLeadingNotchContentModel.h"

NimboBarCompactLeadingNotchContentModel::NimboBarCompactLeadingNotchContentModel(QObject* parent)
    : NimboBarCompactNotchContentModel(Side::leading, parent)
{
}

QString NimboBarCompactLeadingNotchContentModel::clusterKind() const
{
    switch (model().restingStateKind) {
    case NimboBarRestingStateKind::space: return QStringLiteral("dashedSquare");
    case NimboBarRestingStateKind::waiting: return QStringLiteral("spinner");
    // Both draw the app square; only showsPauseGlyph can tell them apart.
    case NimboBarRestingStateKind::automatic:
    case NimboBarRestingStateKind::running: break;
    }
    return QStringLiteral("appSquare");
}

bool NimboBarCompactLeadingNotchContentModel::showsPauseGlyph() const
{
    switch (model().restingStateKind) {
    case NimboBarRestingStateKind::automatic: return model().showsPauseIndicator;
    case NimboBarRestingStateKind::running: return true;
    case NimboBarRestingStateKind::space:
    case NimboBarRestingStateKind::waiting: break;
    }
    return false;
}
