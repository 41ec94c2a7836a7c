/*
 * Emits the one shared signal only when the flag or the given word really changes, so bindings on
 * the derived status text are not re-evaluated needlessly.
 */
#include "app/diagnostics/QivletPermissionBadgeModel.h"

void QivletPermissionBadgeModel::setGranted(bool granted)
{
    if (m_granted == granted)
        return;
    m_granted = granted;
    emit grantedChanged();
}

QString QivletPermissionBadgeModel::statusText(bool granted)
{
    return granted ? QStringLiteral("已开启") : QStringLiteral("未开启");
}

void QivletPermissionBadgeModel::setGivenWord(const QString& word)
{
    if (m_givenWord == word)
        return;
    m_givenWord = word;
    emit grantedChanged();
}
