#pragma once

#include <QPointF>

#include <optional>

// Where the pointer is, for the island's hover: bottom-left screen coordinates
// (points), or none while it cannot be known. None lies in no rectangle.
class NimboBarPointerSource {
public:
    virtual ~NimboBarPointerSource() = default;

    virtual std::optional<QPointF> position() const = 0;

    // The running application's pointer (NimboBarCursorPointerSource).
    static NimboBarPointerSource& standard();
};
