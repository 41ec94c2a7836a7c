/*
 * Holds the symbol table to the icon font that is really installed. One test draws a glyph and
 * reads the process's memory map to learn which font file was used. The next compares the table
 * entry by entry with the package's own code point list and with the raw font. The last two look
 * names up, through QivletSymbols and through the table itself. The first two need the font
 * package on the machine.
 */
#include "ui/QivletSymbolTable.h"
#include "ui/QivletSymbols.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The icon font's own list of names and code points, shipped with the Debian package.
QHash<QString, uint> materialCodepoints()
{
    QFile file(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
    QHash<QString, uint> map;
    // An unreadable file gives an empty map, which the caller's ASSERT_FALSE turns into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return map;
    // A line with "abc": e8b8 gives the key abc and the value 0xE8B8; only lowercase hex digits
    // match.
    static const QRegularExpression line(QStringLiteral("\"(\\w+)\": ([0-9a-f]+)"));
    auto it = line.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        const auto m = it.next();
        map.insert(m.captured(1), m.captured(2).toUInt(nullptr, 16));
    }
    return map;
}

// The font files this process has mapped (FreeType maps a face's file while it is drawn with).
QStringList mappedFontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // Anonymous mappings have no path and indexOf gives -1, so the slash test below keeps them
        // out. A file mapped in several segments has several lines, hence the check for
        // duplicates.
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && path.contains(QLatin1String("MaterialIcons")) && !files.contains(path))
            files << path;
    }
    return files;
}

}  // namespace

TEST(SymbolTable, TheIconsAreDrawnFromTheTrueTypeFile)
{
    // The package installs WOFF and WOFF2 copies under the same family: drawing with one of
    // those would decompress the font on every start.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font(QivletSymbolTable::fontFamily());
    font.setPixelSize(32);
    painter.setFont(font);
    painter.drawText(8, 48, QivletSymbolTable::glyph(QStringLiteral("gearshape")));
    painter.end();
    // Joining the list makes a second mapped copy fail the comparison, and no mapped file at all
    // fails it too.
    EXPECT_EQ(mappedFontFiles().join(QLatin1String(", ")).toStdString(), QivletSymbolTable::kFontFile);
}

TEST(SymbolTable, EveryEntryIsTheNamedIconAndTheFontHasIt)
{
    const QRawFont font(QString::fromLatin1(QivletSymbolTable::kFontFile), 24);
    ASSERT_TRUE(font.isValid()) << "install fonts-material-design-icons-iconfont";
    const auto codepoints = materialCodepoints();
    ASSERT_FALSE(codepoints.isEmpty());

    const auto entries = QivletSymbolTable::entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        SCOPED_TRACE(e.symbol);
        if (i > 0) {
            // Strictly less, so a symbol listed twice fails as well.
            EXPECT_LT(qstrcmp(entries[i - 1].symbol, e.symbol), 0) << "the table must stay sorted";
        }
        // value() gives 0 for a name the package lacks, so a misspelt icon name shows up here.
        EXPECT_EQ(codepoints.value(QString::fromLatin1(e.material)), uint(e.codepoint)) << e.material;
        EXPECT_TRUE(font.supportsCharacter(uint(e.codepoint)));
        EXPECT_EQ(QivletSymbolTable::codepoint(QString::fromLatin1(e.symbol)), e.codepoint);
    }
    EXPECT_TRUE(font.supportsCharacter(uint(QivletSymbolTable::kFallbackCodepoint)));
}

TEST(SymbolTable, UnknownNamesDrawTheFallbackAndAnEmptyNameNothing)
{
    QivletSymbols symbols;
    EXPECT_EQ(symbols.glyph("gearshape"), QString(QChar(0xE8B8)));
    // Near misses: wrong case, a trailing space, and a mere prefix of chevron.right.
    for (const char* unknown : {"no.such.symbol", "Gearshape", "gearshape ", "chevron"}) {
        EXPECT_FALSE(symbols.contains(unknown)) << unknown;
        EXPECT_EQ(symbols.glyph(unknown), symbols.fallbackGlyph()) << unknown;
    }
    EXPECT_EQ(symbols.glyph(""), "");
    EXPECT_EQ(symbols.fontFamily(), "Material Icons");
}

TEST(SymbolTable, HoldsTheSymbolsOfTheAppearanceModes)
{
    for (const char* name : {"circle.lefthalf.filled", "sun.max", "moon.fill", "chevron.right", "chevron.left",
                             "chevron.up.chevron.down", "checkmark.circle.fill", "xmark.circle.fill"})
        EXPECT_TRUE(QivletSymbolTable::codepoint(name).has_value()) << name;
}
