#pragma once

#include "notch/CorvaneStyle.h"
#include "platform/ScreenFrame.h"

#include <QRectF>
#include <QString>

#include <optional>

class Corvane;

// Makes and closes the one window a notch controller shows its views in.
class CorvanePanelHost {
public:
    virtual ~CorvanePanelHost() = default;

    // Closes any panel first, then makes one at `frame` (bottom-left screen
    // coordinates) on `screen`, showing the controller's root view drawn in `style`,
    // and fronts it without activating it.
    virtual void open(Corvane& controller, const ScreenFrame& screen, const QRectF& frame,
                      const CorvaneStyle& style) = 0;
    // Closes the panel; nothing without one.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The name of the screen the panel shows on; none without a panel or when that
    // screen is gone.
    virtual std::optional<QString> screenName() const = 0;
};
