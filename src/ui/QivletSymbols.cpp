/*
 * Exposes the symbol table to QML by forwarding each call; it holds no state of its own.
 */
#include "ui/QivletSymbols.h"

#include "ui/QivletSymbolTable.h"

QString QivletSymbols::fontFamily() const { return QivletSymbolTable::fontFamily(); }

QString QivletSymbols::fallbackGlyph() const { return QivletSymbolTable::fallbackGlyph(); }

QString QivletSymbols::glyph(const QString& symbol) const { return QivletSymbolTable::glyph(symbol); }

// Asks codepoint() and not glyph(), so testing an unknown name logs nothing.
bool QivletSymbols::contains(const QString& symbol) const { return QivletSymbolTable::codepoint(symbol).has_value(); }
