import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A labelled switch of an inspector card: the label leading, the switch trailing.
// A click reports the state it asks for in toggled(); the owner sets `checked`.
T.Switch {
    id: toggle

    property bool isEmbedded: false

    Layout.fillWidth: true
    implicitWidth: implicitContentWidth + implicitIndicatorWidth + spacing
    implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight)
    spacing: 10
    opacity: enabled ? 1 : 0.5

    contentItem: Text {
        text: toggle.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        rightPadding: toggle.indicator.width + toggle.spacing
        font: QivletUI.font.callout
        color: toggle.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    }

    indicator: Rectangle {
        implicitWidth: 34
        implicitHeight: 20
        x: toggle.width - width
        y: (toggle.height - height) / 2
        radius: height / 2
        color: toggle.checked ? QivletSettingsTheme.accentBlue : QivletUI.withOpacity(QivletSystemColors.label, 0.12)
        Rectangle {
            width: 16
            height: 16
            radius: 8
            y: 2
            x: toggle.checked ? parent.width - width - 2 : 2
            color: QivletSystemColors.white
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }
    }

    QivletFocusRing { controlRadius: 6 }
}
