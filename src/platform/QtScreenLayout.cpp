/*
 * Turns Qt's screen geometry (y down) into frames with y growing upwards, and reports changes to
 * it. Every conversion mirrors about the bottom edge of the primary screen, read afresh each time.
 * Qt's screen signals all lead to schedule(), which merges them into one queued signal.
 */
#include "platform/QtScreenLayout.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// A primary screen at y 0 with height 1080 gives 1080, so a window rectangle at y 0 with height 40
// flips to y 1080 - 0 - 40 = 1040. Without screens the axis is 0.
qreal primaryBottom()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? qreal(primary->geometry().y() + primary->geometry().height()) : 0;
}

}  // namespace

QtScreenLayout::QtScreenLayout()
{
    if (!qGuiApp)
        return;
    // A screen added later needs its own geometry connections, as the loop below covers just those
    // present now.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        schedule();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &QtScreenLayout::schedule);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &QtScreenLayout::schedule);
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
}

void QtScreenLayout::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &QtScreenLayout::schedule);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtScreenLayout::schedule);
}

void QtScreenLayout::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a change arriving while observers run queues
            // another one.
            m_pending = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

ScreenFrame QtScreenLayout::frameOf(const QScreen& screen)
{
    const qreal axis = primaryBottom();
    return {flippedAbout(QRectF(screen.geometry()), axis), flippedAbout(QRectF(screen.availableGeometry()), axis),
            screen.name()};
}

QList<ScreenFrame> QtScreenLayout::screens() const
{
    QList<ScreenFrame> result;
    for (const QScreen* screen : QGuiApplication::screens())
        result << frameOf(*screen);
    return result;
}

std::optional<ScreenFrame> QtScreenLayout::mainScreen() const
{
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return frameOf(*primary);
    return std::nullopt;
}

QRectF QtScreenLayout::flipped(const QRectF& rect) const { return flippedAbout(rect, primaryBottom()); }

ScreenLayout& ScreenLayout::standard()
{
    // Built on the first call, which must come after the application object exists for the
    // constructor to connect its signals.
    static QtScreenLayout layout;
    return layout;
}
