/*
 * Builds the kinds of label style and compares them. Each factory starts from a default style and
 * fills in the fields its kind uses, running a given builder once on the way. The made item sits
 * behind a shared pointer, so styles can be copied as plain values while one item serves all the
 * copies.
 */
#include "notch/CorvaneInfoLabelStyle.h"

#include "notch/CorvaneInfoProgress.h"

#include <QQmlEngine>
#include <QQuickItem>

CorvaneInfoLabelStyle::OwnedItem::OwnedItem(QQuickItem* made) : item(made)
{
    // The QML engine could otherwise garbage-collect an item without a parent while styles still
    // point to it.
    if (made)
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
}

// The pointer is null if the item was already destroyed elsewhere, for example with its parent,
// and deleting null does nothing.
CorvaneInfoLabelStyle::OwnedItem::~OwnedItem() { delete item.data(); }

std::shared_ptr<const CorvaneInfoLabelStyle::OwnedItem> CorvaneInfoLabelStyle::own(const Builder& builder)
{
    // No builder gives no holder, while a builder returning null gives a holder of a null item;
    // item() returns null for both.
    if (!builder)
        return {};
    return std::make_shared<const OwnedItem>(builder());
}

CorvaneInfoLabelStyle CorvaneInfoLabelStyle::image(const QUrl& source)
{
    CorvaneInfoLabelStyle style;
    style.m_kind = Kind::Image;
    style.m_image = source;
    return style;
}

CorvaneInfoLabelStyle CorvaneInfoLabelStyle::systemImage(const QString& systemName, std::optional<QColor> color)
{
    CorvaneInfoLabelStyle style;
    style.m_kind = Kind::SystemImage;
    style.m_systemName = systemName;
    style.m_color = color;
    return style;
}

CorvaneInfoLabelStyle CorvaneInfoLabelStyle::progress(CorvaneInfoProgress* progress, std::optional<QColor> color,
                                                      const Builder& overlay)
{
    CorvaneInfoLabelStyle style;
    style.m_kind = Kind::Progress;
    style.m_progress = progress;
    style.m_color = color;
    style.m_item = own(overlay);
    return style;
}

CorvaneInfoLabelStyle CorvaneInfoLabelStyle::customView(const Builder& content)
{
    CorvaneInfoLabelStyle style;
    style.m_kind = Kind::CustomView;
    // Two calls with the same builder get different ids and so make unequal styles.
    style.m_contentId = QUuid::createUuid();
    style.m_item = own(content);
    return style;
}

CorvaneInfoProgress* CorvaneInfoLabelStyle::progressObject() const { return m_progress; }

qreal CorvaneInfoLabelStyle::progressValue() const { return m_progress ? m_progress->value() : 0; }

QQuickItem* CorvaneInfoLabelStyle::item() const { return m_item ? m_item->item.data() : nullptr; }

bool CorvaneInfoLabelStyle::operator==(const CorvaneInfoLabelStyle& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Image:
        return m_image == other.m_image;
    case Kind::SystemImage:
        return m_systemName == other.m_systemName && m_color == other.m_color;
    case Kind::Progress:
        // Compares readings, not objects: two separate rings at 0.5 are equal until one moves, and
        // a ring whose object is gone equals one standing at 0.
        return progressValue() == other.progressValue() && m_color == other.m_color;
    case Kind::CustomView:
        return m_contentId == other.m_contentId;
    }
    return false;
}
