#include "studio/InspectorWriteBarRules.h"

QString InspectorWriteBarRules::writeTitle() const
{
    return isSyncing ? QStringLiteral("写入中…") : QStringLiteral("写入键盘");
}

QString InspectorWriteBarRules::writeSymbol() const
{
    return isSyncing ? QStringLiteral("arrow.trianglehead.2.clockwise") : QStringLiteral("square.and.arrow.down");
}
