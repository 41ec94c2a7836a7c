#pragma once

#include "ui/QivletDynamicColor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The plug-in market's own palette and type: eight named colours with a light and a
// dark variant ("QivletPluginMarket.<member>") and five fonts. QML reads the
// members by name (QivletPluginMarketTheme.accent); they follow the appearance in
// force. Every member is built once, on first use.
class QivletPluginMarketTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor canvas READ canvas NOTIFY colorsChanged)
    Q_PROPERTY(QColor tileBackground READ tileBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY colorsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY colorsChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY colorsChanged)
    Q_PROPERTY(QColor controlFill READ controlFill NOTIFY colorsChanged)
    Q_PROPERTY(QFont storeTitleFont READ storeTitleFont CONSTANT)
    Q_PROPERTY(QFont sectionTitleFont READ sectionTitleFont CONSTANT)
    Q_PROPERTY(QFont tileTitleFont READ tileTitleFont CONSTANT)
    Q_PROPERTY(QFont captionFont READ captionFont CONSTANT)
    Q_PROPERTY(QFont metaFont READ metaFont CONSTANT)
    // True while the dark variants are in force.
    Q_PROPERTY(bool dark READ isDark NOTIFY colorsChanged)
public:
    enum class Color { Canvas, TileBackground, PrimaryText, SecondaryText, TertiaryText, Accent, Divider, ControlFill };

    explicit QivletPluginMarketTheme(QObject* parent = nullptr);

    static const QivletDynamicColor& color(Color member);
    static QList<Color> allColors();

    static const QFont& storeTitle();    // 30 bold
    static const QFont& sectionTitle();  // 16 semibold
    static const QFont& tileTitle();     // 14 semibold
    static const QFont& caption();       // 12 regular
    static const QFont& meta();          // 11 regular, monospaced

    QColor canvas() const { return now(Color::Canvas); }
    QColor tileBackground() const { return now(Color::TileBackground); }
    QColor primaryText() const { return now(Color::PrimaryText); }
    QColor secondaryText() const { return now(Color::SecondaryText); }
    QColor tertiaryText() const { return now(Color::TertiaryText); }
    QColor accent() const { return now(Color::Accent); }
    QColor divider() const { return now(Color::Divider); }
    QColor controlFill() const { return now(Color::ControlFill); }
    QFont storeTitleFont() const { return storeTitle(); }
    QFont sectionTitleFont() const { return sectionTitle(); }
    QFont tileTitleFont() const { return tileTitle(); }
    QFont captionFont() const { return caption(); }
    QFont metaFont() const { return meta(); }
    bool isDark() const;

    // A pill's tint by name: one of the market's colours ("QivletPluginMarket.accent")
    // or a system colour ("green"). Pass `dark` so that a binding follows the
    // appearance: QivletPluginMarketTheme.tint(name, QivletPluginMarketTheme.dark).
    Q_INVOKABLE QColor tint(const QString& name, bool dark) const;

signals:
    void colorsChanged();

private:
    static QColor now(Color member);
};
