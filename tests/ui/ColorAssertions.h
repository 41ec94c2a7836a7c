/*
 * Builds colours from channel values between 0 and 1 and compares two of them channel by channel,
 * alpha included.
 */
#pragma once

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Colours written as the design tables give them, and a comparison that allows for
// their 8-bit storage.
inline QColor srgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
inline QColor grey(double w, double a) { return srgb(w, w, w, a); }

inline ::testing::AssertionResult near(const QColor& actual, const QColor& expected)
{
    const double d = std::max({std::abs(actual.redF() - expected.redF()), std::abs(actual.greenF() - expected.greenF()),
                               std::abs(actual.blueF() - expected.blueF()), std::abs(actual.alphaF() - expected.alphaF())});
    // The largest channel difference decides. One 8-bit step is 1/255, about 0.0039, so 0.002
    // forgives rounding to the nearest step (at most 0.00196) but not a colour that is a whole
    // step off.
    if (d < 0.002)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(actual.name(QColor::HexArgb)) << " instead of "
                                         << qPrintable(expected.name(QColor::HexArgb));
}
