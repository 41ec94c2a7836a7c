#include "platform/QtScreenLayout.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

qreal primaryBottom()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? qreal(primary->geometry().y() + primary->geometry().height()) : 0;
}

}  // namespace

ScreenFrame QtScreenLayout::frameOf(const QScreen& screen)
{
    const qreal axis = primaryBottom();
    return {flippedAbout(QRectF(screen.geometry()), axis), flippedAbout(QRectF(screen.availableGeometry()), axis)};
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
    static QtScreenLayout layout;
    return layout;
}
