#include "RoadScene.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <utility>

namespace {

// The popups' overlay: a child of the window's content item.
QQuickItem* overlayOf(QQuickWindow& window)
{
    if (QQuickItem* content = window.contentItem())
        for (QQuickItem* child : content->childItems())
            if (child->inherits("QQuickOverlay"))
                return child;
    return nullptr;
}

// The popup an item of the overlay belongs to: its popup item is the popup's child.
QObject* popupOf(QQuickItem* overlayChild)
{
    if (!overlayChild->inherits("QQuickPopupItem"))
        return nullptr;
    QObject* popup = overlayChild->parent();
    return popup && popup->inherits("QQuickPopup") ? popup : nullptr;
}

QQuickItem* findIn(QQuickItem* from, const QString& name)
{
    if (!from->isVisible())
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}

}  // namespace

RoadScene::RoadScene(QQuickWindow& window) : m_window(window)
{
    m_window.installEventFilter(this);
    connect(&m_window, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
}

QQuickItem* RoadScene::root() const
{
    QQuickItem* content = m_window.contentItem();
    return content && content->parentItem() ? content->parentItem() : content;
}

QQuickItem* RoadScene::find(const QString& objectName, QQuickItem* from) const
{
    QQuickItem* start = from ? from : root();
    return start ? findIn(start, objectName) : nullptr;
}

QList<QObject*> RoadScene::openPopups() const
{
    QList<QObject*> popups;
    if (QQuickItem* overlay = overlayOf(m_window)) {
        for (QQuickItem* child : overlay->childItems()) {
            QObject* popup = popupOf(child);
            if (popup && child->isVisible() && !popup->inherits("QQuickToolTip") && !popups.contains(popup))
                popups.append(popup);
        }
    }
    return popups;
}

QQuickItem* RoadScene::popupItem(QObject* popup)
{
    if (!popup)
        return nullptr;
    for (QObject* child : popup->children())
        if (child->inherits("QQuickPopupItem"))
            return qobject_cast<QQuickItem*>(child);
    return nullptr;
}

QString RoadScene::nameOf(QObject* object)
{
    if (!object)
        return QStringLiteral("(gone)");
    if (!object->objectName().isEmpty())
        return object->objectName();
    static const QRegularExpression generated(QStringLiteral("_QMLTYPE_\\d+$|_QML_\\d+$"));
    return QString::fromLatin1(object->metaObject()->className()).remove(generated);
}

QString RoadScene::whyUnreachable(QQuickItem* item) const
{
    if (!item)
        return QStringLiteral("gone");
    if (!item->isVisible())
        return QStringLiteral("hidden");
    if (!item->isEnabled())
        return QStringLiteral("disabled");
    if (item->width() < 1 || item->height() < 1)
        return QStringLiteral("%1 × %2 in size").arg(item->width()).arg(item->height());
    // The pixel the click goes to: its centre lies inside the window and every clip,
    // whereas a centre on the window's bottom or right edge is the first pixel past it.
    const QPointF pixel = QPointF(m_window.mapFromGlobal(globalCenter(item))) + QPointF(0.5, 0.5);
    if (!QRectF(QPointF(0, 0), QSizeF(m_window.size())).contains(pixel))
        return QStringLiteral("its centre (%1, %2) outside the %3 × %4 window")
            .arg(pixel.x() - 0.5)
            .arg(pixel.y() - 0.5)
            .arg(m_window.width())
            .arg(m_window.height());
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->opacity() <= 0)
            return QStringLiteral("transparent (%1)").arg(nameOf(at));
        if (at != item && at->clip() && !at->mapRectToScene(at->boundingRect()).contains(pixel))
            return QStringLiteral("clipped away by %1").arg(nameOf(at));
    }
    return {};
}

bool RoadScene::bringIntoView(QQuickItem* item)
{
    if (isReachable(item))
        return true;
    // Settling lets the application go on: the item may be gone after it (a list's
    // row that its popup let go).
    const QPointer<QQuickItem> watched(item);
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable"))
            continue;
        const QPointF center = item->mapToItem(at, QPointF(item->width() / 2, item->height() / 2));
        const auto scroll = [&](const char* position, const char* origin, const char* extent, qreal visible, qreal at_) {
            const qreal current = at->property(position).toReal();
            const qreal lowest = at->property(origin).toReal();
            const qreal highest = std::max(lowest, lowest + at->property(extent).toReal() - visible);
            // A centre within a pixel of the edge is clicked past it.
            if (at_ < 1 || at_ > visible - 1)
                at->setProperty(position, std::clamp(current + at_ - visible / 2, lowest, highest));
        };
        scroll("contentY", "originY", "contentHeight", at->height(), center.y());
        scroll("contentX", "originX", "contentWidth", at->width(), center.x());
    }
    settle();
    return watched && isReachable(watched);
}

QPoint RoadScene::globalCenter(QQuickItem* item) const
{
    return m_window.mapToGlobal(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))).toPoint();
}

QPoint RoadScene::restPoint() const { return m_window.mapToGlobal(QPoint(6, 6)); }

bool RoadScene::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    QTimer wake;  // only bounds each wait for events
    wake.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // The road runs inside one turn of the main loop: what the application let go
        // (a closed list's rows, a replaced inspector) is deleted as the loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool RoadScene::settle()
{
    const bool laidOut = layOut();
    return m_drawsOnSettle ? drawFrame() : laidOut;
}

bool RoadScene::drawFrame()
{
    // The frame in flight may predate what just happened: the one after it does not.
    const int target = m_frames + 2;
    const bool drawn = waitFor([&] {
        if (m_frames < target)
            m_window.update();
        return m_frames >= target;
    });
    layOut();
    return drawn;
}

bool RoadScene::comesToRest(QQuickItem* item)
{
    const QPointer<QQuickItem> watched(item);
    for (int frame = 0; frame < 30 && watched; ++frame) {
        const QRectF before = watched->mapRectToScene(watched->boundingRect());
        layOut();
        drawFrame();
        if (watched && watched->mapRectToScene(watched->boundingRect()) == before)
            return true;
    }
    return false;
}

void RoadScene::aimAt(QQuickItem* item)
{
    m_aim = item;
    // A release lost on its way leaves no later press held back.
    m_holdingPress = false;
}

bool RoadScene::isUnder(QQuickItem* item, QPointF point)
{
    if (!item->contains(item->mapFromScene(point)))
        return false;
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem())
        if (at->clip() && !at->contains(at->mapFromScene(point)))
            return false;
    return true;
}

bool RoadScene::layOut()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Layouts and views' delegates follow what just happened at the window's next
    // polish, which comes before its next frame; a scene with nothing to lay out is
    // settled without drawing one.
    const bool polished = waitFor([&] { return !QQuickTest::qIsPolishScheduled(&m_window); });
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return polished;
}

bool RoadScene::activate()
{
    if (QGuiApplication::focusWindow() == &m_window)
        return true;
    m_window.requestActivate();
    return waitFor([&] { return QGuiApplication::focusWindow() == &m_window; }, std::chrono::seconds(5));
}

bool RoadScene::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Aimed at a control that has moved on since (a group still unfolding, a view
        // scrolling), the press would land beside it: the window never sees it, nor the
        // button's events until its release.
        if (m_aim && !isUnder(m_aim, static_cast<QMouseEvent*>(event)->position())) {
            ++m_missedPresses;
            m_holdingPress = true;
        }
        if (m_holdingPress)
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        if (m_holdingPress)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        ++m_mouseReleases;
        if (std::exchange(m_holdingPress, false))
            return true;
        break;
    case QEvent::MouseMove:
        m_lastPointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::KeyPress: {
        ++m_keyPresses;
        // The key goes to the focus: the popup around it, if any, is the one that takes it.
        QObject* popup = nullptr;
        for (QQuickItem* at = m_window.activeFocusItem(); at && !popup; at = at->parentItem())
            popup = popupOf(at);
        m_keyPopup = popup;
        m_keyInPopup = popup != nullptr;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
