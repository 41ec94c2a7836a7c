#pragma once

#include "app/studio/PixelArtScreenItem.h"
#include "foundation/Scheduler.h"

#include <QColor>
#include <QPainter>
#include <QSizeF>

#include <chrono>

// The built-in status screen of a mode without an animation of its own: "Qivlet"
// with a green dot, "Listening", moving level bars and the mode label "M1" to "M4",
// drawn in cells of a 40 by 20 grid over whatever size it is given. Redrawn 12
// times a second on the scheduler while shown and its window does not rest.
class PixelArtStatusScreenView : public PixelArtScreenItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    // The display area as the caller knows it; the drawing follows the item's own size.
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY screenSizeChanged)
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY screenSizeChanged)
public:
    static constexpr std::chrono::milliseconds kRedrawInterval{83};  // 1/12 s

    explicit PixelArtStatusScreenView(QQuickItem* parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    double screenWidth() const { return m_screenWidth; }
    void setScreenWidth(double width);
    double screenHeight() const { return m_screenHeight; }
    void setScreenHeight(double height);
    bool isAnimating() const { return m_redraw.isActive(); }

    // One picture of the screen of mode slot `mode` (0-3) at `seconds` since 1970.
    static void draw(QPainter& painter, QSizeF size, int mode, double seconds);
    // The mode's label: "M" and the slot + 1.
    static QString modeLabel(int mode);
    // Text in the 3 by 5 font from the cell-grid position, in cells of `cell`.
    static void drawText(QPainter& painter, const QString& text, QPointF topLeft, QSizeF cell, const QColor& color);

signals:
    void modeChanged();
    void screenSizeChanged();

protected:
    void paintScreen(QPainter& painter) override;
    void shownChanged() override;
    void restingChanged() override { shownChanged(); }

private:
    int m_mode = 0;
    double m_screenWidth = 0;
    double m_screenHeight = 0;
    ScopedTimer m_redraw;
};
