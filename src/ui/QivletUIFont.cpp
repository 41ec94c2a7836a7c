/*
 * Forwards each text style to QivletUI::Font, so sizes and weights are set in one place for C++
 * and QML. The references returned there become copies here; QFont shares its data implicitly, so
 * a copy is cheap and changing it leaves the shared font alone.
 */
#include "ui/QivletUIFont.h"

#include "ui/QivletUI.h"

QFont QivletUIFont::largeTitle() const { return QivletUI::Font::largeTitle(); }
QFont QivletUIFont::title1() const { return QivletUI::Font::title1(); }
QFont QivletUIFont::title2() const { return QivletUI::Font::title2(); }
QFont QivletUIFont::title3() const { return QivletUI::Font::title3(); }
QFont QivletUIFont::headline() const { return QivletUI::Font::headline(); }
QFont QivletUIFont::body() const { return QivletUI::Font::body(); }
QFont QivletUIFont::callout() const { return QivletUI::Font::callout(); }
QFont QivletUIFont::subhead() const { return QivletUI::Font::subhead(); }
QFont QivletUIFont::footnote() const { return QivletUI::Font::footnote(); }
QFont QivletUIFont::caption() const { return QivletUI::Font::caption(); }
QFont QivletUIFont::caption2() const { return QivletUI::Font::caption2(); }
