/*
 * Runs a top-level window whose pointer area follows what its content draws. The registered
 * regions are mapped to device pixels and joined into one, which goes to the window shape only
 * when it differs from the one last applied. Updates run before each frame, from queued requests,
 * and directly when the panel is ordered front. Where the native window may have lost its shape,
 * the remembered region is cleared first, so that the next update applies it again even if nothing
 * moved.
 */
#include "notch/CorvanePanel.h"

#include "notch/CorvaneDrawnRegion.h"
#include "platform/ScreenLayout.h"
#include "platform/WindowShape.h"
#include "platform/WindowStacking.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPlatformSurfaceEvent>
#include <QSurfaceFormat>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPanel, "lab.morvu.qivletconfig.Notch")

CorvanePanel::CorvanePanel(ScreenLayout& screens, WindowShape& shape, WindowStacking& stacking)
    : m_screens(screens), m_shape(shape), m_stacking(stacking)
{
    setFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowStaysOnTopHint
             | Qt::NoDropShadowWindowHint);
    // The alpha channel must be requested before the native window is created; without it the
    // transparent colour could not let the windows below show through.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    // afterAnimating is emitted on the GUI thread, so the items can be read directly, with their
    // animations already advanced for this frame.
    connect(this, &QQuickWindow::afterAnimating, this, &CorvanePanel::updateDrawnRegion);
}

CorvanePanel::CorvanePanel() : CorvanePanel(ScreenLayout::standard(), WindowShape::standard(), WindowStacking::standard())
{
}

CorvanePanel::~CorvanePanel()
{
    // Needed here as well as in orderOut, since a panel can be destroyed while it is still shown.
    m_stacking.release(*this);
    // The content goes after this part of the window: it must not call back.
    for (const QPointer<CorvaneDrawnRegion>& region : std::as_const(m_regions))
        if (region)
            region->m_panel = nullptr;
}

bool CorvanePanel::isSupportedOn(const QString& platformName)
{
    return platformName == QLatin1String("xcb") || platformName == QLatin1String("offscreen");
}

bool CorvanePanel::isSupported()
{
    const QString platform = QGuiApplication::platformName();
    if (isSupportedOn(platform))
        return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        qCInfo(lcPanel).noquote() << "the notch panel needs X11; the platform" << platform
                                  << "has no overlay windows, so no notch is shown";
    }
    return false;
}

bool CorvanePanel::anyContainsPointer()
{
    // No list of panels is kept, so the top-level windows are searched and the cast skips those of
    // other types.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](QWindow* window) {
        const auto* panel = qobject_cast<CorvanePanel*>(window);
        return panel && panel->isVisible() && panel->containsPointer();
    });
}

// The same flip serves both directions, here and in frame(), so it has to be its own inverse.
// Rounding to whole units means frame() can differ slightly from what was set.
void CorvanePanel::setFrame(const QRectF& frame) { setGeometry(m_screens.flipped(frame).toRect()); }

QRectF CorvanePanel::frame() const { return m_screens.flipped(QRectF(geometry())); }

void CorvanePanel::orderFront()
{
    // The shape is in place before the window maps, so it never catches a click with
    // its whole rectangle.
    create();
    // Forgetting the applied region gets the update past its equality check. The update is called
    // directly because a queued one would run only after the window is shown.
    m_applied.reset();
    updateDrawnRegion();
    m_stacking.keepAbove(*this);
    if (!isVisible())
        show();
    raise();
}

void CorvanePanel::orderOut()
{
    m_stacking.release(*this);
    hide();
}

void CorvanePanel::addDrawnRegion(CorvaneDrawnRegion* region)
{
    // Destroyed regions leave null pointers behind, which are dropped here; adding a region twice
    // keeps one entry.
    m_regions.removeAll(nullptr);
    if (!m_regions.contains(region))
        m_regions << region;
    scheduleDrawnRegionUpdate();
}

void CorvanePanel::removeDrawnRegion(CorvaneDrawnRegion* region)
{
    m_regions.removeIf([region](const QPointer<CorvaneDrawnRegion>& r) { return !r || r == region; });
    scheduleDrawnRegionUpdate();
}

void CorvanePanel::scheduleDrawnRegionUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    // The panel is the context object, so a call still queued when it is destroyed is dropped.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the update, so that a change made by a slot of drawnRegionChanged can
            // queue another one.
            m_updateScheduled = false;
            updateDrawnRegion();
        },
        Qt::QueuedConnection);
}

QRegion CorvanePanel::currentRegion() const
{
    QRegion region;
    const qreal ratio = devicePixelRatio();
    for (const QPointer<CorvaneDrawnRegion>& item : m_regions) {
        if (!item || !item->isShown() || item->width() <= 0 || item->height() <= 0)
            continue;
        bool invertible = true;
        // The transform includes the scaling and rotation of the item's ancestors. An item scaled
        // to zero has no inverse and covers no area, so it is skipped.
        QTransform toWindow = item->itemTransform(contentItem(), &invertible);
        if (!invertible)
            continue;
        // Applied after the mapping to the window: an edge at 10 lands on pixel 20 when the ratio
        // is 2.
        toWindow *= QTransform::fromScale(ratio, ratio);
        // The outline is flattened to a polygon and rounded to whole pixels, as a QRegion holds no
        // fractions. Winding fill keeps parts filled where the outline overlaps itself in the same
        // direction, which odd-even filling would leave as holes.
        region += QRegion(item->outline().toFillPolygon(toWindow).toPolygon(), Qt::WindingFill);
    }
    return region;
}

void CorvanePanel::updateDrawnRegion()
{
    const QRegion region = currentRegion();
    // An unset value means nothing was applied yet, which is not the same as an empty region: the
    // first update is handed on even if no item draws.
    if (m_applied && *m_applied == region)
        return;
    // Stored before the signal, so that slots reading drawnRegion() get the new region.
    m_applied = region;
    m_shape.setDrawnRegion(*this, region);
    emit drawnRegionChanged();
}

bool CorvanePanel::event(QEvent* event)
{
    // A new native window has no shape yet.
    if (event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
        m_applied.reset();
        // Queued, because at this point the base class has not handled the event yet.
        scheduleDrawnRegionUpdate();
    }
    // Hiding counts as leaving, since a window hidden under the pointer may get no leave event and
    // the flag would stay set.
    if (event->type() == QEvent::Enter)
        m_containsPointer = true;
    else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
        m_containsPointer = false;
    return QQuickWindow::event(event);
}
