#pragma once

#include "island/NimboBarAgentStatus.h"
#include "ui/AnimatedLightsItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The LEDs of the agent light strip (the view NimboBarAgentLightStrip lays it out):
// a row of circles that act out an agent status, a pure function of the time and
// the status (idle stands still, at the middle of its breath: t = 0). LED i is
// centred at inset + i × step of the strip's frame, the step taken from the whole
// frame width, so the last centre lies `inset` past the frame's right edge; the
// item reaches `overhang` beyond both ends of the row so that the outer LEDs and
// their glows are drawn whole.
class NimboBarAgentLightStripItem : public AnimatedLightsItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NimboBarAgentStatuses::NimboBarAgentStatus status READ status WRITE setStatus NOTIFY lookChanged)
    Q_PROPERTY(qint64 ledCount READ ledCount WRITE setLedCount NOTIFY lookChanged)
    Q_PROPERTY(bool showsRecess READ showsRecess WRITE setShowsRecess NOTIFY lookChanged)
    // The strip's frame width W; the item itself is placed `overhang` left of the frame.
    Q_PROPERTY(double stripWidth READ stripWidth WRITE setStripWidth NOTIFY lookChanged)
    Q_PROPERTY(double inset READ inset NOTIFY lookChanged)
    Q_PROPERTY(double overhang READ overhang NOTIFY lookChanged)
public:
    static constexpr double kReferenceDateOffset = 978307200;  // 2001-01-01 UTC in seconds since 1970
    static constexpr double kGlowGrowth = 1.4;
    static constexpr double kGlowOpacity = 0.28;

    // Per frame, from the time t in seconds since 2001-01-01 UTC.
    struct Levels {
        double breathe, flash, blink, alert, head;
    };
    static Levels levels(double t);
    // The brightness 0...1 of the LED at position p (0 first, 1 last).
    static double brightness(NimboBarAgentStatus status, const Levels& levels, double t, double p);
    static double brightness(NimboBarAgentStatus status, double t, double p);
    // LED i's position: i / (max(n, 2) − 1).
    static double position(qint64 index, qint64 ledCount);
    // Even LEDs take the primary colour, odd ones the secondary.
    static QColor ledColor(NimboBarAgentStatus status, qint64 index);
    static double fillOpacity(double brightness) { return 0.14 + 0.86 * brightness; }
    static bool glows(double brightness) { return brightness > 0.5; }

    struct Geometry {
        double step;   // W / max(n − 1, 1)
        double dot;    // min(0.42 h, 0.42 step)
        double inset;  // 6 with the recess, else 2
        // LED i's centre, from the frame's left edge.
        double centreX(qint64 index) const { return inset + double(index) * step; }
        // How far the LEDs with their glows reach beyond a centre.
        double reach() const { return dot / 2 + kGlowGrowth; }
    };
    static Geometry geometry(double stripWidth, double height, qint64 ledCount, bool showsRecess);

    explicit NimboBarAgentLightStripItem(QQuickItem* parent = nullptr);

    NimboBarAgentStatus status() const { return m_status; }
    void setStatus(NimboBarAgentStatus status);
    qint64 ledCount() const { return m_ledCount; }
    void setLedCount(qint64 count);
    bool showsRecess() const { return m_showsRecess; }
    void setShowsRecess(bool shows);
    double stripWidth() const { return m_stripWidth; }
    void setStripWidth(double width);
    double inset() const { return m_showsRecess ? 6 : 2; }
    double overhang() const;

    // Draws the LEDs of the frame at t (seconds since 2001), the item's left edge
    // `overhang` left of the strip's frame.
    void paintAt(QPainter* painter, double t) const;
    void paint(QPainter* painter) override;

    // Whether a status shown at `shown` needs a new frame at t (seconds since 2001):
    // idle never, the blinking ones when they flip, the waves once their own period
    // has passed (1/10 or 1/15 s, in which they travel about one LED at most), the
    // sweep and the flash every tick.
    static bool isFrameDue(NimboBarAgentStatus status, double shown, double t);
    // Repaints only when the frame is due.
    void advanceFrame() override;

signals:
    void lookChanged();

private:
    void changed();

    NimboBarAgentStatus m_status = NimboBarAgentStatus::idle;
    qint64 m_ledCount = 0;
    bool m_showsRecess = false;
    double m_stripWidth = 0;
    double m_shownAt = 0;  // the time of the frame last asked for
};
