#pragma once

#include "ui/QivletDynamicColor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QivletAdaptiveColor;

// The palette and type scale of the settings window and the studio: twelve named
// colours with a light and a dark variant ("QivletSettings.<member>") and five
// fonts. QML reads the members by name (QivletSettingsTheme.primaryText); they
// follow the appearance in force. C++ reads QivletSettingsTheme::color(...).
// Every member is built once, on first use, and kept for the rest of the process.
class QivletSettingsTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor sidebarBackground READ sidebarBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor contentBackground READ contentBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY colorsChanged)
    Q_PROPERTY(QColor accentBlue READ accentBlue NOTIFY colorsChanged)
    Q_PROPERTY(QColor dangerText READ dangerText NOTIFY colorsChanged)
    Q_PROPERTY(QColor sidebarSelection READ sidebarSelection NOTIFY colorsChanged)
    Q_PROPERTY(QColor controlFill READ controlFill NOTIFY colorsChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY colorsChanged)
    Q_PROPERTY(QFont pageTitleFont READ pageTitleFont CONSTANT)
    Q_PROPERTY(QFont sectionTitleFont READ sectionTitleFont CONSTANT)
    Q_PROPERTY(QFont rowTitleFont READ rowTitleFont CONSTANT)
    Q_PROPERTY(QFont rowSubtitleFont READ rowSubtitleFont CONSTANT)
    Q_PROPERTY(QFont sidebarItemFont READ sidebarItemFont CONSTANT)
    // True while the dark variants are in force.
    Q_PROPERTY(bool dark READ isDark NOTIFY colorsChanged)
public:
    enum class Color {
        WindowBackground,
        SidebarBackground,
        ContentBackground,
        CardBackground,
        PrimaryText,
        SecondaryText,
        TertiaryText,
        AccentBlue,
        DangerText,
        SidebarSelection,
        ControlFill,
        Divider,
    };

    explicit QivletSettingsTheme(QObject* parent = nullptr);

    // The member's dynamic colour, built once on first use and kept.
    static const QivletDynamicColor& color(Color member);
    static QList<Color> allColors();
    // A named dynamic colour; the theme's own are built with it.
    static QivletDynamicColor adaptiveColor(const QString& name, const QColor& light, const QColor& dark);

    static const QFont& pageTitle();     // 26 bold
    static const QFont& sectionTitle();  // 13 semibold
    static const QFont& rowTitle();      // 14 medium
    static const QFont& rowSubtitle();   // 12 regular
    static const QFont& sidebarItem();   // 13 medium

    QColor windowBackground() const { return now(Color::WindowBackground); }
    QColor sidebarBackground() const { return now(Color::SidebarBackground); }
    QColor contentBackground() const { return now(Color::ContentBackground); }
    QColor cardBackground() const { return now(Color::CardBackground); }
    QColor primaryText() const { return now(Color::PrimaryText); }
    QColor secondaryText() const { return now(Color::SecondaryText); }
    QColor tertiaryText() const { return now(Color::TertiaryText); }
    QColor accentBlue() const { return now(Color::AccentBlue); }
    QColor dangerText() const { return now(Color::DangerText); }
    QColor sidebarSelection() const { return now(Color::SidebarSelection); }
    QColor controlFill() const { return now(Color::ControlFill); }
    QColor divider() const { return now(Color::Divider); }
    QFont pageTitleFont() const { return pageTitle(); }
    QFont sectionTitleFont() const { return sectionTitle(); }
    QFont rowTitleFont() const { return rowTitle(); }
    QFont rowSubtitleFont() const { return rowSubtitle(); }
    QFont sidebarItemFont() const { return sidebarItem(); }
    bool isDark() const;

    // A named dynamic colour for QML whose `color` follows the appearance, e.g.
    //   readonly property QivletAdaptiveColor accent: QivletSettingsTheme.adaptive("Market.accent", "#0a7", "#3c9")
    //   color: accent.color
    Q_INVOKABLE QivletAdaptiveColor* adaptive(const QString& name, const QColor& light, const QColor& dark) const;

signals:
    void colorsChanged();

private:
    static QColor now(Color member);
};
