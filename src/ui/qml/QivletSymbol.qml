import QtQuick
import QivletConfigUI

// A system symbol, drawn with the icon font; an unknown name shows the fallback glyph.
Text {
    id: symbol

    property string name
    // The point size the symbol stands next to; icon glyphs carry their own margin,
    // so they are drawn a fifth larger to match the text around them.
    property real size: 15

    text: QivletSymbols.glyph(name)
    textFormat: Text.PlainText
    font.family: QivletSymbols.fontFamily
    font.pixelSize: Math.round(size * 1.2)
    color: QivletSystemColors.label
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
