#include "studio/InspectorWriteBarRules.h"

QString InspectorWriteBarRules::writeTitle() const
{
    return isSyncing ? QStringLiteral("写入中…") : QStringLiteral("写入键盘");
}

QString InspectorWriteBarRules::unavailableReason() const
{
    if (isSyncing)
        return {};
    if (isAutoSyncingDefaultOLEDs)
        return QStringLiteral("键盘正在同步默认动图，同步完成后才能预览或写入；进度见底部状态栏。");
    if (!isConnected && !keyboardProblem.isEmpty())
        return keyboardProblem;
    if (!isConnected)
        return QStringLiteral("键盘未连接，连接后才能预览或写入。");
    if (!commandCharReady)
        return QStringLiteral("键盘的命令通道还没就绪，就绪后才能预览。");
    return {};
}

QString InspectorWriteBarRules::writeSymbol() const
{
    return isSyncing ? QStringLiteral("arrow.trianglehead.2.clockwise") : QStringLiteral("square.and.arrow.down");
}
