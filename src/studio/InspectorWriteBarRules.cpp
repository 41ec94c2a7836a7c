/*
 * Turns a snapshot of sync and connection flags into the write button's wording and symbol and
 * into one explanatory sentence; the checks run in priority order and the first match wins.
 */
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
    // keyboardProblem is empty and the keyboard disconnected by this point, so note() can only
    // return its handed-back text.
    if (!isConnected && handedBack)
        return note();
    if (!isConnected)
        return QStringLiteral("键盘未连接，连接后才能预览或写入。");
    if (!commandCharReady)
        return QStringLiteral("键盘的命令通道还没就绪，就绪后才能预览。");
    return {};
}

QString InspectorWriteBarRules::note() const
{
    if (isConnected)
        return {};
    if (!keyboardProblem.isEmpty())
        return keyboardProblem;
    if (handedBack)
        return QStringLiteral("编辑已结束，键盘已交还 Agent。选另一个部件（右侧 Tab 或画布上）即可再次编辑，Studio 会重新接管键盘。");
    return {};
}

QString InspectorWriteBarRules::writeSymbol() const
{
    return isSyncing ? QStringLiteral("arrow.trianglehead.2.clockwise") : QStringLiteral("square.and.arrow.down");
}
