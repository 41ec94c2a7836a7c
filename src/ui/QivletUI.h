#pragma once

#include "ui/QivletDynamicColor.h"
#include "ui/QivletUIColorToken.h"
#include "ui/QivletUIFont.h"
#include "ui/QivletUIRadius.h"
#include "ui/QivletUISpacing.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The design tokens: corner radii, spacings, the type scale and the colours, in
// points (one point is one logical pixel). C++ reads QivletUI::Radius::small and so
// on; QML reads the singleton: QivletUI.radius.small, QivletUI.font.subhead,
// QivletUI.colorToken.border.
class QivletUI : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QivletUIRadius* radius READ radius CONSTANT)
    Q_PROPERTY(QivletUISpacing* spacing READ spacing CONSTANT)
    Q_PROPERTY(QivletUIFont* font READ font CONSTANT)
    Q_PROPERTY(QivletUIColorToken* colorToken READ colorToken CONSTANT)
public:
    struct Radius {
        static constexpr qreal small = 8;
        static constexpr qreal medium = 10;
        static constexpr qreal large = 12;
        static constexpr qreal pill = 999;  // beyond any control, so the ends are half circles
    };

    struct Spacing {
        static constexpr qreal shell = 5;
        static constexpr qreal page = 24;
        static constexpr qreal panel = 14;
    };

    // System fonts of fixed sizes, each built once on first use.
    struct Font {
        static const QFont& largeTitle();  // 22 semibold
        static const QFont& title1();      // 20 semibold
        static const QFont& title2();      // 17 semibold
        static const QFont& title3();      // 15 semibold
        static const QFont& headline();    // 15 semibold
        static const QFont& body();        // 15
        static const QFont& callout();     // 14
        static const QFont& subhead();     // 13 medium
        static const QFont& footnote();    // 12
        static const QFont& caption();     // 11
        static const QFont& caption2();    // 10
    };

    // System colours, resolved wherever they are drawn.
    struct ColorToken {
        static QivletDynamicColor base();          // window background
        static QivletDynamicColor card();          // control background
        static QivletDynamicColor control();       // text background at 0.72
        static QivletDynamicColor canvas();        // under-page background
        static QivletDynamicColor hover();         // primary at 0.06
        static QivletDynamicColor border();        // primary at 0.1
        static QivletDynamicColor borderStrong();  // primary at 0.18
        static QivletDynamicColor primary();       // the accent
        static QivletDynamicColor success();       // green
        static QivletDynamicColor warning();       // orange
        // A disabled control of any kind: a faint neutral fill, the tertiary label.
        static QivletDynamicColor disabledFill();  // primary at 0.05
        static QivletDynamicColor disabledLabel(); // tertiary label
    };

    explicit QivletUI(QObject* parent = nullptr);

    QivletUIRadius* radius() { return &m_radius; }
    QivletUISpacing* spacing() { return &m_spacing; }
    QivletUIFont* font() { return &m_font; }
    QivletUIColorToken* colorToken() { return &m_colorToken; }

    // Helpers for the QML styles.
    // The colour with its opacity multiplied by `opacity`.
    Q_INVOKABLE QColor withOpacity(const QColor& color, qreal opacity) const;
    // The font with another weight (Font.Medium, Font.DemiBold, ...).
    Q_INVOKABLE QFont withWeight(const QFont& font, int weight) const;
    // The system font at a pixel size and weight.
    Q_INVOKABLE QFont systemFont(int pixelSize, int weight = QFont::Normal) const;
    // The monospaced design at a pixel size (the system font's glyphs where it has none).
    Q_INVOKABLE QFont monospacedFont(int pixelSize, int weight = QFont::Normal) const;

private:
    QivletUIRadius m_radius;
    QivletUISpacing m_spacing;
    QivletUIFont m_font;
    QivletUIColorToken m_colorToken;
};
