#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>

// The soft shadow of a rounded rectangle: the shape's coverage blurred with a
// Gaussian of deviation (radius + 1) / 3.3333 over `radius` pixels each way, the
// blur of a drop shadow whose samples are 2 × radius + 1, tinted with one colour.
// Worked out on the CPU once per shape, so drawing it needs no shader at all.
//
// A shape of any size is put together from one patch per corner radius and blur
// (its corners, a pixel of each straight edge and of the inside), which gives
// the same pixels as blurring the whole shape; a shape too small for the patch
// is blurred whole. The blurred patches are kept for the next shadow of the same kind.
class SoftShadowPicture {
public:
    struct Shape {
        QSize size;  // of the rounded rectangle, in pixels
        double cornerRadius = 0;
        double radius = 0;  // of the blur
    };

    // How far the shadow reaches beyond the shape on each side, in pixels.
    static int reach(double radius);

    // The tinted shadow, reach() larger than the shape on each side, the shape at
    // (reach, reach). Null for an empty shape or a transparent colour.
    static QImage picture(const Shape& shape, const QColor& color);

    // The shadow's coverage (0-255), blurred as a whole; picture() agrees with it.
    static QImage blurredWhole(const Shape& shape);

    // The rounded rectangle, its corners no rounder than its sides allow.
    static QPainterPath roundedRect(const QRectF& rect, double cornerRadius);

    // Any coverage (Format_Alpha8, reach() of room on each side) blurred in place,
    // and coverage tinted into a premultiplied picture.
    static void blur(QImage& coverage, double radius);
    static QImage tinted(const QImage& coverage, const QColor& color);
};
