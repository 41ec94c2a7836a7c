/*
 * Gives gtest a PrintTo overload for each type, used when a comparison fails. Integer rectangles
 * go through the QRectF overload and a region lists its rectangles in braces, so all three read
 * alike.
 */
#pragma once

#include "notch/CorvaneStyle.h"

#include <QRect>
#include <QRectF>
#include <QRegion>

#include <ostream>

// Readable gtest output for the geometry and styles the notch tests compare.
inline void PrintTo(const QRectF& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " × " << r.height() << ")";
}
inline void PrintTo(const QRect& r, std::ostream* os) { PrintTo(QRectF(r), os); }
inline void PrintTo(const QRegion& region, std::ostream* os)
{
    *os << "{";
    for (const QRect& r : region) {
        PrintTo(r, os);
        *os << " ";
    }
    *os << "}";
}
inline void PrintTo(const CorvaneStyle& style, std::ostream* os) { *os << style.toString().toStdString(); }
