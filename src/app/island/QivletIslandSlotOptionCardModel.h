#pragma once

#include "app/island/QivletIslandSlotOptionGlyph.h"
#include "island/NimboBarFocusTimerStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One option card of the resting island's left or right slot
// (QivletIslandLeftSlotOptionCard, QivletIslandRightSlotOptionCard): its caption
// and the miniature of its content. The right card's focus-timer miniature shows
// the timer's text as it counts; the left card's is a fixed "25:00".
class QivletIslandSlotOptionCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "left" or "right"; any other text reads as left.
    Q_PROPERTY(QString side READ side WRITE setSide NOTIFY changed)
    // The option's raw value; one that names no option of the side reads as hidden.
    Q_PROPERTY(QString display READ display WRITE setDisplay NOTIFY changed)
    Q_PROPERTY(qint64 sessionCount READ sessionCount WRITE setSessionCount NOTIFY changed)
    // The timer the right focus card shows; the shared one while none is set.
    Q_PROPERTY(NimboBarFocusTimerStore* focusTimer READ focusTimer WRITE setFocusTimer NOTIFY changed)

    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // "text", "symbol" or "squares".
    Q_PROPERTY(QString glyphKind READ glyphKind NOTIFY changed)
    Q_PROPERTY(QString glyphText READ glyphText NOTIFY changed)
    Q_PROPERTY(int glyphPixelSize READ glyphPixelSize NOTIFY changed)
    Q_PROPERTY(int glyphWeight READ glyphWeight NOTIFY changed)
    Q_PROPERTY(bool glyphMonospacedDigits READ glyphMonospacedDigits NOTIFY changed)
    Q_PROPERTY(bool glyphTertiary READ glyphTertiary NOTIFY changed)
public:
    explicit QivletIslandSlotOptionCardModel(QObject* parent = nullptr);

    QString side() const { return m_right ? QStringLiteral("right") : QStringLiteral("left"); }
    void setSide(const QString& side);
    QString display() const { return m_display; }
    void setDisplay(const QString& display);
    qint64 sessionCount() const { return m_sessionCount; }
    void setSessionCount(qint64 count);
    NimboBarFocusTimerStore* focusTimer() const { return m_focusTimer.data(); }
    void setFocusTimer(NimboBarFocusTimerStore* timer);

    QString caption() const;
    QivletIslandSlotOptionGlyph glyph() const;
    QString glyphKind() const;
    QString glyphText() const { return glyph().text; }
    int glyphPixelSize() const { return glyph().pixelSize; }
    int glyphWeight() const { return int(glyph().weight); }
    bool glyphMonospacedDigits() const { return glyph().monospacedDigits; }
    bool glyphTertiary() const { return glyph().tertiary; }

signals:
    void changed();

private:
    bool m_right = false;
    QString m_display;
    qint64 m_sessionCount = 0;
    QPointer<NimboBarFocusTimerStore> m_focusTimer;
    QMetaObject::Connection m_timerConnection;
};
