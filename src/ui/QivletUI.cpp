/*
 * Defines the design tokens as C++ values and the helpers QML calls on the singleton. The type
 * scale goes through the shared font store, so equal sizes and weights give one object. Colours
 * are looked up by name in the system colour table and stay dynamic here; resolving them for light
 * or dark happens later. The helpers work on copies and leave the shared fonts and the caller's
 * values unchanged.
 */
#include "ui/QivletUI.h"

#include "ui/QivletSystemColorTable.h"
#include "ui/QivletSystemFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

// The name must be in the table: the result is used straight after the assertion, so a misspelt
// token shows only when that token is first read.
QivletDynamicColor systemColor(const char* name, qreal opacity = 1.0)
{
    const auto color = QivletSystemColorTable::find(QString::fromLatin1(name));
    Q_ASSERT(color);
    return color->withOpacity(opacity);
}

// The family the desktop's "monospace" alias stands for. The alias itself is no
// family: ahead of the CJK family in a list it is skipped, and the text would not
// be monospaced. Some monospaced faces do not declare their spacing (the alias then
// resolves to a face that counts as proportional); the first family the font
// database knows as fixed pitch stands in then.
QString monospaceFamily()
{
    // Resolved once, at the first call, since going through the font database is slow; fonts
    // installed later are not noticed.
    static const QString family = [] {
        QFont probe(QStringLiteral("monospace"));
        probe.setStyleHint(QFont::Monospace);
        // QFontInfo describes the font that was matched, not the one asked for, which turns the
        // alias into a real family name.
        const QFontInfo resolved(probe);
        if (resolved.fixedPitch())
            return resolved.family();
        // Tried in this order, and each must be both installed and reported as fixed pitch.
        for (const QString& candidate : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Mono"),
                                         QStringLiteral("Liberation Mono")})
            if (QFontDatabase::hasFamily(candidate) && QFontDatabase::isFixedPitch(candidate))
                return candidate;
        // Private families are skipped because they are meant for the system's own interface and
        // not for choosing by name.
        for (const QString& candidate : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(candidate) && !QFontDatabase::isPrivateFamily(candidate))
                return candidate;
        // With no fixed-pitch family at all, the alias is returned and the style hint is left to
        // guide the match.
        return QStringLiteral("monospace");
    }();
    return family;
}

}  // namespace

const QFont& QivletUI::Font::largeTitle() { return QivletSystemFont::shared(22, QFont::DemiBold); }
const QFont& QivletUI::Font::title1() { return QivletSystemFont::shared(20, QFont::DemiBold); }
const QFont& QivletUI::Font::title2() { return QivletSystemFont::shared(17, QFont::DemiBold); }
const QFont& QivletUI::Font::title3() { return QivletSystemFont::shared(15, QFont::DemiBold); }
// Same size and weight as title3, so both return the very same font object; changing one token's
// numbers does not affect the other.
const QFont& QivletUI::Font::headline() { return QivletSystemFont::shared(15, QFont::DemiBold); }
const QFont& QivletUI::Font::body() { return QivletSystemFont::shared(15, QFont::Normal); }
const QFont& QivletUI::Font::callout() { return QivletSystemFont::shared(14, QFont::Normal); }
const QFont& QivletUI::Font::subhead() { return QivletSystemFont::shared(13, QFont::Medium); }
const QFont& QivletUI::Font::footnote() { return QivletSystemFont::shared(12, QFont::Normal); }
const QFont& QivletUI::Font::caption() { return QivletSystemFont::shared(11, QFont::Normal); }
const QFont& QivletUI::Font::caption2() { return QivletSystemFont::shared(10, QFont::Normal); }

QivletDynamicColor QivletUI::ColorToken::base() { return systemColor("windowBackground"); }
QivletDynamicColor QivletUI::ColorToken::card() { return systemColor("controlBackground"); }
// The opacity goes through withOpacity of the dynamic colour, so it holds for both appearances.
QivletDynamicColor QivletUI::ColorToken::control() { return systemColor("textBackground", 0.72); }
QivletDynamicColor QivletUI::ColorToken::canvas() { return systemColor("underPageBackground"); }
QivletDynamicColor QivletUI::ColorToken::hover() { return systemColor("primary", 0.06); }
QivletDynamicColor QivletUI::ColorToken::border() { return systemColor("primary", 0.1); }
QivletDynamicColor QivletUI::ColorToken::borderStrong() { return systemColor("primary", 0.18); }
// The token named primary is the accent; the table's "primary" is a different colour, which hover,
// the borders and disabledFill use faintly.
QivletDynamicColor QivletUI::ColorToken::primary() { return systemColor("accent"); }
QivletDynamicColor QivletUI::ColorToken::success() { return systemColor("green"); }
QivletDynamicColor QivletUI::ColorToken::warning() { return systemColor("orange"); }
QivletDynamicColor QivletUI::ColorToken::disabledFill() { return systemColor("primary", 0.05); }
QivletDynamicColor QivletUI::ColorToken::disabledLabel() { return systemColor("tertiaryLabel"); }

QivletUI::QivletUI(QObject* parent) : QObject(parent) {}

QColor QivletUI::withOpacity(const QColor& color, qreal opacity) const
{
    QColor c = color;
    // Multiplies rather than replaces, so a translucent colour gets fainter: alpha 0.5 with
    // opacity 0.5 gives 0.25. setAlphaF expects the product to lie within 0 to 1.
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}

QFont QivletUI::withWeight(const QFont& font, int weight) const
{
    // A copy keeps family and size, and the shared font passed in from a token stays as it was.
    QFont f = font;
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

QFont QivletUI::systemFont(int pixelSize, int weight) const
{
    // Builds a new font per call instead of using shared(), so arbitrary sizes from QML do not
    // pile up in a store that is never emptied.
    return QivletSystemFont::font(pixelSize, static_cast<QFont::Weight>(weight));
}

QFont QivletUI::monospacedFont(int pixelSize, int weight) const
{
    QFont f = QivletSystemFont::font(pixelSize, static_cast<QFont::Weight>(weight));
    // Replaces the family list: the monospaced family must come first to win for Latin text, and
    // the CJK family behind it supplies the glyphs it lacks.
    f.setFamilies(QStringList{monospaceFamily()} + QivletSystemFont::families());
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}
