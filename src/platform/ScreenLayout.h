#pragma once

#include "platform/ScreenFrame.h"

#include <QList>
#include <QObject>
#include <QRect>

#include <optional>

class QScreen;

// The screens the floating panels are placed on, in bottom-left coordinates,
// and the one conversion to and from window geometry (top-left origin, y down).
// `changed` tells every observer that screens came or went, the primary screen
// changed or a screen's geometry did.
class ScreenLayout : public QObject {
    Q_OBJECT
public:
    ~ScreenLayout() override = default;

    // Every screen, in the system's order.
    virtual QList<ScreenFrame> screens() const = 0;
    // The main screen (the primary one); none without screens.
    virtual std::optional<ScreenFrame> mainScreen() const = 0;
    // Flips a rectangle between bottom-left and window coordinates (its own inverse).
    virtual QRectF flipped(const QRectF& rect) const = 0;

    // The flip about the horizontal line `axis` (window coordinates of the primary
    // screen's bottom edge).
    static QRectF flippedAbout(const QRectF& rect, qreal axis)
    {
        return QRectF(rect.x(), axis - rect.y() - rect.height(), rect.width(), rect.height());
    }

    // The screens of the running application.
    static ScreenLayout& standard();

signals:
    void changed();
};
