#pragma once

#include <QList>
#include <QQuickItem>

// The text items shown under `item` (itself included), in tree order.
inline QList<QQuickItem*> shownTextItems(QQuickItem* item)
{
    QList<QQuickItem*> texts;
    if (!item || !item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts.append(item);
    for (QQuickItem* child : item->childItems())
        texts += shownTextItems(child);
    return texts;
}
