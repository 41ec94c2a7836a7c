/*
 * Builds the fonts from one family list and keeps the shared ones in a store that lives as long as
 * the process. A mutex guards that store, so threads may ask for the same font at once.
 */
#include "ui/QivletSystemFont.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>

namespace QivletSystemFont {

QStringList families()
{
    static const QStringList list = [] {
        QStringList l{QStringLiteral("Noto Sans CJK SC")};
        // Read at the first call only; a later change of the desktop font is not followed.
        const QString desktop = QGuiApplication::font().family();
        if (!desktop.isEmpty() && !l.contains(desktop))
            l << desktop;
        return l;
    }();
    return list;
}

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(families());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

const QFont& shared(int pixelSize, QFont::Weight weight)
{
    // Heap-held so that no font is destroyed after the application object.
    static QMutex mutex;
    static auto* fonts = new QHash<quint64, const QFont*>;
    const QMutexLocker lock(&mutex);
    // Size in the upper 32 bits, weight in the lower: 15 px at 400 gives (15 << 32) | 400, so no
    // two pairs collide.
    const quint64 key = (quint64(quint32(pixelSize)) << 32) | quint32(weight);
    const QFont*& slot = (*fonts)[key];
    if (!slot)
        slot = new QFont(font(pixelSize, weight));
    // The reference outlives the lock because the hash holds pointers: a rehash moves the
    // pointers, not the fonts, and no entry is removed.
    return *slot;
}

}  // namespace QivletSystemFont
