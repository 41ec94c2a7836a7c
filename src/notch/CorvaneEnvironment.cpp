/*
 * Lets items inherit a style and a section down the QQuickItem tree. Values set on an item stay in
 * its attached object's optionals, while the resolved copies hold what is in force there, so a
 * read needs no climb. A write or reset refreshes the object and then those below it; a parent
 * change higher up reaches each object through its own connections. Refreshing climbs by the set
 * values, not the cached copies, so the order in which objects refresh does not matter.
 */
#include "notch/CorvaneEnvironment.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace {

CorvaneEnvironment* existingAt(const QQuickItem* item)
{
    // The false argument keeps the lookup from creating an attached object, so a climb passes
    // items without one and leaves them as they are.
    return qobject_cast<CorvaneEnvironment*>(
        qmlAttachedPropertiesObject<CorvaneEnvironment>(const_cast<QQuickItem*>(item), false));
}

// The nearest value set at `item` or above it.
template <typename T, typename Read>
std::optional<T> nearest(const QQuickItem* item, Read read)
{
    for (; item; item = item->parentItem())
        if (const CorvaneEnvironment* environment = existingAt(item))
            if (std::optional<T> value = read(*environment))
                return value;
    return std::nullopt;
}

}  // namespace

CorvaneEnvironment::CorvaneEnvironment(QObject* owner) : QObject(owner)
{
    watchAncestors();
    // Stored directly rather than through resolve(), so construction emits no change signal.
    m_resolvedStyle = notchStyleAt(item());
    m_resolvedSection = notchSectionAt(item());
}

CorvaneEnvironment* CorvaneEnvironment::qmlAttachedProperties(QObject* owner) { return new CorvaneEnvironment(owner); }

QQuickItem* CorvaneEnvironment::item() const { return qobject_cast<QQuickItem*>(parent()); }

CorvaneStyle CorvaneEnvironment::notchStyleAt(const QQuickItem* item)
{
    return nearest<CorvaneStyle>(item, [](const CorvaneEnvironment& e) { return e.m_style; })
        .value_or(CorvaneStyle::automatic());
}

CorvaneSection::Value CorvaneEnvironment::notchSectionAt(const QQuickItem* item)
{
    return nearest<CorvaneSection::Value>(item, [](const CorvaneEnvironment& e) { return e.m_section; })
        .value_or(CorvaneSection::Expanded);
}

void CorvaneEnvironment::setNotchStyle(const CorvaneStyle& style)
{
    if (m_style == style)
        return;
    m_style = style;
    resolve();
    resolveBelow();
}

void CorvaneEnvironment::resetNotchStyle()
{
    if (!m_style)
        return;
    m_style.reset();
    resolve();
    resolveBelow();
}

void CorvaneEnvironment::setNotchSection(CorvaneSection::Value section)
{
    // Compared with the item's own value, not the one in force: setting Expanded where Expanded is
    // inherited emits nothing, yet pins it against later changes above.
    if (m_section == section)
        return;
    m_section = section;
    resolve();
    resolveBelow();
}

void CorvaneEnvironment::resetNotchSection()
{
    if (!m_section)
        return;
    m_section.reset();
    resolve();
    resolveBelow();
}

void CorvaneEnvironment::resolve()
{
    const QQuickItem* owner = item();
    const CorvaneStyle style = m_style.value_or(notchStyleAt(owner ? owner->parentItem() : nullptr));
    const CorvaneSection::Value section = m_section.value_or(notchSectionAt(owner ? owner->parentItem() : nullptr));
    const bool styleChanged = !(style == m_resolvedStyle);
    const bool sectionChanged = section != m_resolvedSection;
    m_resolvedStyle = style;
    m_resolvedSection = section;
    // Both copies are stored before either signal, so a handler of one already reads the other's
    // new value.
    if (styleChanged)
        emit notchStyleChanged();
    if (sectionChanged)
        emit notchSectionChanged();
}

void CorvaneEnvironment::resolveBelow()
{
    QQuickItem* owner = item();
    if (!owner)
        return;
    QList<QQuickItem*> pending = owner->childItems();
    while (!pending.isEmpty()) {
        QQuickItem* child = pending.takeLast();
        if (CorvaneEnvironment* environment = existingAt(child))
            environment->resolve();
        // Descends past children without an attached object, since deeper items may have one.
        pending << child->childItems();
    }
}

void CorvaneEnvironment::watchAncestors()
{
    // Links to former ancestors must go first, or they would still trigger, and ancestors kept
    // across the move would trigger twice.
    for (const QMetaObject::Connection& connection : std::as_const(m_ancestorConnections))
        disconnect(connection);
    m_ancestorConnections.clear();
    // Each attached object follows its whole chain, so a move anywhere above it reaches
    // it directly; the chain is followed anew after each move.
    for (QQuickItem* link = item(); link; link = link->parentItem())
        m_ancestorConnections << connect(link, &QQuickItem::parentChanged, this, [this] {
            watchAncestors();
            resolve();
        });
}
