#include "ui/GlyphShadow.h"
#include "ui/SoftShadow.h"
#include "ui/SoftShadowPicture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Shape = SoftShadowPicture::Shape;

int shadowAlphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

QImage drawnShadow(QQuickPaintedItem& item)
{
    QImage drawn(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    item.paint(&painter);
    return drawn;
}

// The alpha-weighted mean row of a picture.
double shadowMeanRow(const QImage& image)
{
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            sum += y * shadowAlphaAt(image, x, y);
            weight += shadowAlphaAt(image, x, y);
        }
    return weight > 0 ? sum / weight : -1;
}

}  // namespace

// Put together from its patch, a shape's shadow is the same as the whole shape
// blurred: shapes just large enough for the patch, long ones, round ends, a shape
// too small for it and one without blur.
TEST(SoftShadowPicture, IsTheWholeShapeBlurred)
{
    const Shape shapes[] = {
        {QSize(49, 49), 4, 10},   {QSize(60, 50), 4, 10},  {QSize(300, 120), 24, 18}, {QSize(700, 40), 10, 6},
        {QSize(40, 400), 20, 12}, {QSize(28, 28), 14, 3},  {QSize(90, 70), 0, 8},     {QSize(50, 30), 6, 0},
        {QSize(120, 80), 12, 12.5},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.size.width() << "x" << shape.size.height() << " corner "
                                        << shape.cornerRadius << " blur " << shape.radius);
        const QImage whole = SoftShadowPicture::blurredWhole(shape);
        const QImage picture = SoftShadowPicture::picture(shape, Qt::black);
        ASSERT_EQ(picture.size(), whole.size());
        const int r = SoftShadowPicture::reach(shape.radius);
        ASSERT_EQ(picture.size(), shape.size + QSize(2 * r, 2 * r));
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                worst = std::max(worst, std::abs(shadowAlphaAt(picture, x, y) - int(whole.constScanLine(y)[x])));
        EXPECT_LE(worst, 1);

        // Solid deep inside, half on a straight edge, nothing at the outer ring.
        const int midX = picture.width() / 2;
        const int midY = picture.height() / 2;
        if (shape.size.width() > 2 * (r + shape.cornerRadius) && shape.size.height() > 2 * r + 2) {
            EXPECT_EQ(shadowAlphaAt(picture, midX, midY), 255);
        }
        if (shape.radius > 0 && shape.size.width() > 2 * (r + shape.cornerRadius)) {
            EXPECT_NEAR((shadowAlphaAt(picture, midX, r - 1) + shadowAlphaAt(picture, midX, r)) / 2.0, 127.5, 8);
            EXPECT_LE(shadowAlphaAt(picture, midX, 0), 1);
            EXPECT_LE(shadowAlphaAt(picture, 0, 0), 1);
        }
    }
}

TEST(SoftShadowPicture, TakesTheColourAndDrawsNothingWhenTransparent)
{
    const Shape shape{QSize(80, 60), 8, 6};
    const QImage tinted = SoftShadowPicture::picture(shape, QColor::fromRgbF(0.2f, 0.4f, 0.8f, 0.5f));
    const QColor inside = QColor::fromRgba(qUnpremultiply(tinted.pixel(tinted.width() / 2, tinted.height() / 2)));
    EXPECT_NEAR(inside.alpha(), 128, 1);
    EXPECT_NEAR(inside.blue(), 204, 2);
    EXPECT_NEAR(inside.red(), 51, 2);

    EXPECT_TRUE(SoftShadowPicture::picture(shape, Qt::transparent).isNull());
    EXPECT_TRUE(SoftShadowPicture::picture({QSize(0, 40), 8, 6}, Qt::black).isNull());
}

// The item stands `reach` out of its shape on each side and draws the shadow
// moved by its offsets.
TEST(SoftShadow, DrawsTheShapesShadowMovedByTheOffset)
{
    SoftShadow shadow;
    shadow.setRadius(6);
    shadow.setCornerRadius(4);
    shadow.setVerticalOffset(5);
    const int reach = shadow.reach();
    EXPECT_EQ(reach, SoftShadowPicture::reach(6) + 5);
    const QSize shape(60, 40);
    shadow.setSize(QSizeF(shape + QSize(2 * reach, 2 * reach)));

    QImage drawn = drawnShadow(shadow);
    const int midX = drawn.width() / 2;
    // Below the shape it reaches further than above it, by the offset.
    const int top = reach;
    const int bottom = reach + shape.height();
    EXPECT_LT(shadowAlphaAt(drawn, midX, top + 2), 64);
    EXPECT_GT(shadowAlphaAt(drawn, midX, bottom + 2), 192);
    EXPECT_NEAR(shadowAlphaAt(drawn, midX, bottom + 5), 128, 32);
    EXPECT_EQ(shadowAlphaAt(drawn, midX, 0), 0);
    // Centred across.
    EXPECT_EQ(shadowAlphaAt(drawn, reach + 3, drawn.height() / 2), shadowAlphaAt(drawn, drawn.width() - reach - 4, drawn.height() / 2));

    // Hollow, the shape stays clear and the shadow around it stays.
    shadow.setHollow(true);
    drawn = drawnShadow(shadow);
    EXPECT_EQ(shadowAlphaAt(drawn, midX, bottom - 2), 0);
    EXPECT_EQ(shadowAlphaAt(drawn, midX, drawn.height() / 2), 0);
    EXPECT_GT(shadowAlphaAt(drawn, midX, bottom + 2), 192);
}

// A glyph's shadow lies under the glyph, blurred within its reach, moved down by
// the offset; an empty text draws nothing.
TEST(GlyphShadow, LiesUnderTheGlyphMovedByTheOffset)
{
    QFont font;
    font.setPixelSize(28);
    GlyphShadow shadow;
    shadow.setText(QStringLiteral("W"));
    shadow.setFont(font);
    shadow.setRadius(5);
    // The glyph's row of balance, from the top of the text.
    const auto drawnWith = [&shadow](double offset) {
        shadow.setVerticalOffset(offset);
        shadow.setSize(QSizeF(30 + 2 * shadow.reach(), 36 + 2 * shadow.reach()));
        return drawnShadow(shadow);
    };
    const QImage still = drawnWith(0);
    EXPECT_GT(shadowAlphaAt(still, still.width() / 2, still.height() / 2), 0);
    EXPECT_EQ(shadowAlphaAt(still, 0, 0), 0);
    EXPECT_EQ(shadowAlphaAt(still, still.width() - 1, still.height() - 1), 0);
    const double stillRow = shadowMeanRow(still) - shadow.reach();

    const QImage moved = drawnWith(3);
    EXPECT_NEAR(shadowMeanRow(moved) - shadow.reach() - stillRow, 3, 0.5);

    shadow.setText(QString());
    EXPECT_LT(shadowMeanRow(drawnShadow(shadow)), 0);
}
