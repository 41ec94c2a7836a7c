/*
 * Keeps the theme's light and dark values in one table, turns them once into dynamic colours, and
 * answers each read by picking the variant for the scheme QivletAppearance reports at that moment.
 * The enum value of a colour is its index in the table, so both lists must stay in the same order.
 * A scheme change rebuilds nothing: it is passed on as colorsChanged, and QML bindings then read
 * their colours again.
 */
#include "ui/QivletSettingsTheme.h"

#include "ui/QivletAdaptiveColor.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemFont.h"

#include <QJSEngine>

#include <array>

namespace {

QColor srgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1.0f); }
QColor grey(double w, double a) { return QColor::fromRgbF(float(w), float(w), float(w), float(a)); }
QColor white() { return grey(1, 1); }

struct Definition {
    const char* member;
    QColor light;
    QColor dark;
};

// Rows follow the order of the Color enum: AccentBlue has the value 7 and reads row 7, counted
// from zero. A row moved without its enum member gives another member's colour, with no error.
std::array<Definition, 12> definitions()
{
    return {{
        {"windowBackground", srgb(0.957, 0.957, 0.965), srgb(0.11, 0.11, 0.12)},
        {"sidebarBackground", srgb(0.925, 0.925, 0.937), srgb(0.09, 0.09, 0.1)},
        {"contentBackground", srgb(0.957, 0.957, 0.965), srgb(0.11, 0.11, 0.12)},
        {"cardBackground", white(), srgb(0.16, 0.16, 0.17)},
        {"primaryText", grey(0, 0.88), grey(1, 0.95)},
        {"secondaryText", grey(0, 0.48), grey(1, 0.45)},
        {"tertiaryText", grey(0, 0.32), grey(1, 0.32)},
        {"accentBlue", srgb(0, 0.478, 1), srgb(0.04, 0.52, 1)},
        {"dangerText", srgb(0.86, 0.22, 0.2), srgb(1, 0.42, 0.38)},
        {"sidebarSelection", grey(0, 0.06), grey(1, 0.08)},
        {"controlFill", grey(0, 0.06), grey(1, 0.1)},
        {"divider", grey(0, 0.08), grey(1, 0.06)},
    }};
}

}  // namespace

QivletSettingsTheme::QivletSettingsTheme(QObject* parent) : QObject(parent)
{
    // One signal serves all the colour properties and `dark`, so a switch refreshes them together.
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &QivletSettingsTheme::colorsChanged);
}

const QivletDynamicColor& QivletSettingsTheme::color(Color member)
{
    // Built together on first use (thread-safe static initialisation), never rebuilt.
    static const std::array<QivletDynamicColor, 12> colors = [] {
        std::array<QivletDynamicColor, 12> built;
        const auto defs = definitions();
        for (size_t i = 0; i < defs.size(); ++i)
            built[i] = adaptiveColor(QStringLiteral("QivletSettings.") + QLatin1String(defs[i].member), defs[i].light,
                                defs[i].dark);
        return built;
    }();
    return colors[static_cast<size_t>(member)];
}

QList<QivletSettingsTheme::Color> QivletSettingsTheme::allColors()
{
    QList<Color> list;
    // Needs an enum that counts up from zero without gaps and ends with Divider; a member added
    // after Divider would be left out.
    for (int i = 0; i <= static_cast<int>(Color::Divider); ++i)
        list << static_cast<Color>(i);
    return list;
}

QivletDynamicColor QivletSettingsTheme::adaptiveColor(const QString& name, const QColor& light, const QColor& dark)
{
    return {name, light, dark};
}

const QFont& QivletSettingsTheme::pageTitle() { return QivletSystemFont::shared(26, QFont::Bold); }

const QFont& QivletSettingsTheme::sectionTitle() { return QivletSystemFont::shared(13, QFont::DemiBold); }

const QFont& QivletSettingsTheme::rowTitle() { return QivletSystemFont::shared(14, QFont::Medium); }

const QFont& QivletSettingsTheme::rowSubtitle() { return QivletSystemFont::shared(12, QFont::Normal); }

const QFont& QivletSettingsTheme::sidebarItem() { return QivletSystemFont::shared(13, QFont::Medium); }

bool QivletSettingsTheme::isDark() const { return QivletAppearance::shared().isDark(); }

QivletAdaptiveColor* QivletSettingsTheme::adaptive(const QString& name, const QColor& light, const QColor& dark) const
{
    auto* color = new QivletAdaptiveColor;
    color->setName(name);
    color->setLight(light);
    color->setDark(dark);
    // The object has no parent. With this ownership the QML garbage collector may delete it once
    // nothing in QML refers to it, so keep it in a property.
    QJSEngine::setObjectOwnership(color, QJSEngine::JavaScriptOwnership);
    return color;
}

QColor QivletSettingsTheme::now(Color member) { return color(member).resolved(QivletAppearance::shared().colorScheme()); }
