/*
 * Turns the studio's selection, unsynced count and last write into the texts and symbol names the
 * status bar shows. Each getter asks the view model afresh and nothing is cached, so one shared
 * signal is enough to have QML read all the properties again.
 */
#include "studio/StudioStatusBar.h"

#include "studio/QivletStudioViewModel.h"
#include "studio/StudioPartTable.h"

StudioStatusBar::StudioStatusBar(QivletStudioViewModel& studio) : QObject(&studio), m_studio(studio)
{
    using Studio = QivletStudioViewModel;
    // A value that changes without one of these four signals, the dirty count included, would stay
    // stale in QML.
    for (auto signal : {&Studio::selectedModeChanged, &Studio::selectedPartChanged, &Studio::inspectorChanged,
                        &Studio::lastSyncDateChanged})
        connect(&studio, signal, this, &StudioStatusBar::changed);
}

QString StudioStatusBar::partLabel() const
{
    // Raw mode values count from 0, so raw value 1 reads " · Mode 2".
    return StudioPartTable::info(m_studio.selectedPart()).name + QStringLiteral(" · Mode ")
           + QString::number(QivletModeSlots::rawValue(m_studio.selectedMode()) + 1);
}

QString StudioStatusBar::partSymbol() const { return StudioPartTable::info(m_studio.selectedPart()).symbol; }

int StudioStatusBar::dirtyCount() const { return m_studio.dirtyCount(); }

QString StudioStatusBar::dirtySymbol() const
{
    return dirtyCount() > 0 ? QStringLiteral("arrow.triangle.2.circlepath.circle.fill") : QStringLiteral("checkmark.circle");
}

QString StudioStatusBar::dirtyAccessibilityLabel() const
{
    return QStringLiteral("未同步改动 ") + QString::number(dirtyCount());
}

QString StudioStatusBar::lastSyncText() const
{
    const std::optional<QDateTime> date = m_studio.lastSyncDate();
    // The unreadable-record warning shows only without a date; a known date wins.
    if (!date && m_studio.syncRecordUnknown())
        return QStringLiteral("上次写入键盘的记录读不出来，已全部标为未同步；下次写入会全部重新发送。");
    return date ? QStringLiteral("最近同步 ") + timeText(*date) : QString();
}

QString StudioStatusBar::timeText(const QDateTime& date)
{
    return date.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}
