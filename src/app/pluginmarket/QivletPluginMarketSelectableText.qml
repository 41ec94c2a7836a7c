import QtQuick
import QivletConfig
import QivletConfigUI

// A text from data that the user can select and copy; it wraps to its width.
TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    font: QivletPluginMarketTheme.captionFont
    color: QivletPluginMarketTheme.tertiaryText
    selectedTextColor: QivletSystemColors.selectedText
    selectionColor: QivletSystemColors.selectedContentBackground
}
