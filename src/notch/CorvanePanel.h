#pragma once

#include <QList>
#include <QPointer>
#include <QQuickWindow>
#include <QRegion>

#include <optional>

class CorvaneDrawnRegion;
class ScreenLayout;
class WindowShape;
class WindowStacking;

// The notch's own window: frameless, transparent, placed exactly where it is told and
// kept above the other windows on every workspace without an entry in the task bar
// (on X11 it bypasses the window manager and is raised again whenever the manager
// restacks). Showing it never activates it; its content takes the keyboard only by
// asking (requestActivate). Only what its views draw takes the pointer: the
// CorvaneDrawnRegion items in it make its shape, and clicks elsewhere fall through to
// the windows below.
class CorvanePanel : public QQuickWindow {
    Q_OBJECT

public:
    explicit CorvanePanel(ScreenLayout& screens, WindowShape& shape, WindowStacking& stacking);
    // On the system's screens, shape and stacking.
    CorvanePanel();
    ~CorvanePanel() override;

    // Panels need X11 (or, for tests, the offscreen platform); elsewhere there is none,
    // which the first call on such a platform logs.
    static bool isSupported();
    static bool isSupportedOn(const QString& platformName);

    // Whether the pointer is inside the panel (where it takes the pointer), between
    // the window's enter and leave events; and whether it is inside any panel.
    bool containsPointer() const { return m_containsPointer; }
    static bool anyContainsPointer();

    // The frame in bottom-left screen coordinates (points), turned into window geometry
    // here and nowhere else.
    void setFrame(const QRectF& frame);
    QRectF frame() const;

    // Shows the panel above every other window, with the shape its views draw, without
    // activating it; `orderOut` hides it.
    void orderFront();
    void orderOut();

    // What the views draw, in device pixels of the window, as last given to the shape.
    QRegion drawnRegion() const { return m_applied.value_or(QRegion()); }
    // Works the region out from the drawn-region items and hands it on when it changed
    // (done before each frame and after a change of one of the items).
    void updateDrawnRegion();

    void addDrawnRegion(CorvaneDrawnRegion* region);
    void removeDrawnRegion(CorvaneDrawnRegion* region);
    // Coalesced: one update in the next turn of the event loop.
    void scheduleDrawnRegionUpdate();

signals:
    void drawnRegionChanged();

protected:
    bool event(QEvent* event) override;

private:
    QRegion currentRegion() const;

    ScreenLayout& m_screens;
    WindowShape& m_shape;
    WindowStacking& m_stacking;
    QList<QPointer<CorvaneDrawnRegion>> m_regions;
    std::optional<QRegion> m_applied;
    bool m_updateScheduled = false;
    bool m_containsPointer = false;
};
