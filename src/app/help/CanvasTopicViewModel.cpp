#include "app/help/CanvasTopicViewModel.h"

#include "studio/QivletModeDraft.h"

#include <QStringList>

QString CanvasTopicViewModel::approveKeyLine() const
{
    return defaults(QivletKeyRole::approve) + QStringLiteral("。可改成宏序列。");
}

QString CanvasTopicViewModel::rejectKeyLine() const
{
    return defaults(QivletKeyRole::reject) + QStringLiteral("。可改成宏序列。");
}

QString CanvasTopicViewModel::submitKeyLine() const
{
    return defaults(QivletKeyRole::submit) + QStringLiteral("，可改任意短按 / 长按。");
}

QString CanvasTopicViewModel::defaults(QivletKeyRole role)
{
    QStringList labels;
    for (const QivletModeSlot mode : {QivletModeSlot::mode0, QivletModeSlot::mode1, QivletModeSlot::mode2}) {
        const QivletKeyDraft key = QivletModeDraft::defaultFor(mode).key(role);
        labels << (key.sendsMacro() ? QStringLiteral("宏") : key.shortcut.displayLabel());
    }
    const bool same = labels.count(labels.first()) == labels.size();
    return same ? QStringLiteral("默认 ") + labels.first() : QStringLiteral("依 Mode 默认：") + labels.join(QStringLiteral(" / "));
}
