/*
 * Each setter stores its value and emits the shared changed() signal just when the value differs,
 * so one emission refreshes every derived property and a repeated assignment causes none.
 */
#include "app/onboarding/PermissionStatusRowModel.h"

void PermissionStatusRowModel::setGranted(bool granted)
{
    if (m_granted == granted)
        return;
    m_granted = granted;
    emit changed();
}

void PermissionStatusRowModel::setActionTitle(const QString& title)
{
    if (m_actionTitle == title)
        return;
    m_actionTitle = title;
    emit changed();
}

void PermissionStatusRowModel::setGivenWord(const QString& word)
{
    if (m_givenWord == word)
        return;
    m_givenWord = word;
    emit changed();
}

void PermissionStatusRowModel::setHasAction(bool hasAction)
{
    if (m_hasAction == hasAction)
        return;
    m_hasAction = hasAction;
    emit changed();
}

// Static, so QivletOnboardingPermissionKinds::statusWord can use the same two words without a row
// object.
QString PermissionStatusRowModel::statusWord(bool granted)
{
    return granted ? QStringLiteral("已开启") : QStringLiteral("待开启");
}
