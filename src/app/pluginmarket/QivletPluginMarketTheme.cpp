/*
 * Holds the market's palette and fonts and resolves a colour to its light or dark variant. One
 * static table, indexed by the Color enum, feeds every lookup: now() resolves an entry for the
 * scheme in force, while tint() searches the entries by name for the scheme its caller passes.
 * Appearance changes are passed on as colorsChanged, which makes QML read the colours again.
 */
#include "app/pluginmarket/QivletPluginMarketTheme.h"

#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"
#include "ui/QivletSystemFont.h"
#include "ui/QivletUI.h"

#include <array>

namespace {

QColor srgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1.0f); }
QColor grey(double w, double a) { return QColor::fromRgbF(float(w), float(w), float(w), float(a)); }
QColor white() { return grey(1, 1); }

// Must equal the number of Color enumerators: allColors() casts every index below it to a Color,
// and color() indexes the table without a bounds check.
constexpr size_t kColorCount = 8;

// A dynamic colour that carries its name.
QivletDynamicColor adaptive(const char* member, const QColor& light, const QColor& dark)
{
    return {QStringLiteral("QivletPluginMarket.") + QLatin1String(member), light, dark};
}

}  // namespace

QivletPluginMarketTheme::QivletPluginMarketTheme(QObject* parent) : QObject(parent)
{
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &QivletPluginMarketTheme::colorsChanged);
}

const QivletDynamicColor& QivletPluginMarketTheme::color(Color member)
{
    // Rows must stay in the order of the Color enum, because the enumerator's value is the index:
    // Accent is 5 and so picks the sixth row.
    static const std::array<QivletDynamicColor, kColorCount> colors{{
        adaptive("canvas", srgb(0.93, 0.94, 0.96), srgb(0.07, 0.08, 0.10)),
        adaptive("tileBackground", white(), srgb(0.14, 0.15, 0.18)),
        adaptive("primaryText", grey(0, 0.90), grey(1, 0.96)),
        adaptive("secondaryText", grey(0, 0.50), grey(1, 0.48)),
        adaptive("tertiaryText", grey(0, 0.34), grey(1, 0.34)),
        adaptive("accent", srgb(0.00, 0.48, 1.00), srgb(0.20, 0.58, 1.00)),
        adaptive("divider", grey(0, 0.08), grey(1, 0.08)),
        adaptive("controlFill", grey(0, 0.05), grey(1, 0.08)),
    }};
    return colors[static_cast<size_t>(member)];
}

QList<QivletPluginMarketTheme::Color> QivletPluginMarketTheme::allColors()
{
    QList<Color> list;
    for (size_t i = 0; i < kColorCount; ++i)
        list << static_cast<Color>(i);
    return list;
}

const QFont& QivletPluginMarketTheme::storeTitle() { return QivletSystemFont::shared(30, QFont::Bold); }

const QFont& QivletPluginMarketTheme::sectionTitle() { return QivletSystemFont::shared(16, QFont::DemiBold); }

const QFont& QivletPluginMarketTheme::tileTitle() { return QivletSystemFont::shared(14, QFont::DemiBold); }

const QFont& QivletPluginMarketTheme::caption() { return QivletSystemFont::shared(12, QFont::Normal); }

const QFont& QivletPluginMarketTheme::meta()
{
    static const QFont font = QivletUI().monospacedFont(11);
    return font;
}

bool QivletPluginMarketTheme::isDark() const { return QivletAppearance::shared().isDark(); }

QColor QivletPluginMarketTheme::tint(const QString& name, bool dark) const
{
    const QivletColorScheme scheme = dark ? QivletColorScheme::Dark : QivletColorScheme::Light;
    // Market names are tried first and must match in full, prefix included.
    // "QivletPluginMarket.accent" stops at the sixth entry; "green" matches none and goes on to
    // the system colours.
    for (const Color member : allColors())
        if (color(member).name() == name)
            return color(member).resolved(scheme);
    return QivletSystemColors::resolve(name, scheme);
}

QColor QivletPluginMarketTheme::now(Color member)
{
    return color(member).resolved(QivletAppearance::shared().colorScheme());
}
