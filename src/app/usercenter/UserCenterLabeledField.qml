import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A captioned input field: the caption, 6 below it the field in its box. The caller
// brings the bare field with its placeholder, binding, focus and return key.
//   UserCenterLabeledField { label: "手机号"; TextField { ... } }
ColumnLayout {
    id: field

    property string label
    default property alias content: chrome.contentData

    Layout.fillWidth: true
    spacing: 6

    Text {
        objectName: "fieldCaption"
        Layout.fillWidth: true
        text: field.label
        textFormat: Text.PlainText
        font: QivletSettingsTheme.rowSubtitleFont
        color: QivletSettingsTheme.secondaryText
    }

    UserCenterFieldChrome {
        id: chrome
        objectName: "fieldChrome"
    }
}
