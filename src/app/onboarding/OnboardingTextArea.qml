import QtQuick
import QtQuick.Controls
import QivletConfigUI

// A multi-line text area that draws no background of its own, so that what the
// view around it draws shows through.
TextArea {
    background: null
    color: QivletSystemColors.text
    placeholderTextColor: QivletSystemColors.placeholderText
    selectionColor: QivletSystemColors.selectedContentBackground
    selectedTextColor: QivletSystemColors.selectedText
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
}
