import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A collapsible block of an inspector: a header with the title, an optional subtitle
// and a chevron, and below it the content, built only while open. The open flag
// belongs to the owner: a click on the header reports the flag it asks for.
ColumnLayout {
    id: section

    property string title
    property string subtitle
    property bool isEmbedded: false
    property bool isExpanded: false
    // The content, built only while open (anew each time).
    default property Component content: null

    signal toggled(bool expanded)

    property bool completed: false
    Component.onCompleted: completed = true

    readonly property color titleColor: isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    readonly property color subtitleColor: isEmbedded ? QivletSettingsTheme.tertiaryText : QivletSystemColors.secondaryLabel

    spacing: 12

    T.Button {
        id: header
        objectName: "disclosureHeader"
        QivletFocusRing { controlRadius: 10 }
        Layout.fillWidth: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 11
        bottomPadding: 11
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        onClicked: section.toggled(!section.isExpanded)

        contentItem: RowLayout {
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: section.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletUI.systemFont(13, Font.Medium)
                    color: section.titleColor
                }
                Text {
                    objectName: "disclosureSubtitle"
                    Layout.fillWidth: true
                    visible: section.subtitle.length > 0
                    text: section.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletUI.systemFont(11)
                    color: section.subtitleColor
                }
            }
            QivletSymbol {
                objectName: "disclosureChevron"
                name: "chevron.right"
                size: 11
                font.weight: Font.DemiBold
                color: section.subtitleColor
                rotation: section.isExpanded ? 90 : 0
                Behavior on rotation {
                    NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
                }
            }
        }

        background: Rectangle {
            radius: 10
            color: section.isEmbedded ? QivletSettingsTheme.controlFill : QivletSystemColors.controlBackground
        }
    }

    Loader {
        id: body
        objectName: "disclosureContent"
        Layout.fillWidth: true
        active: section.isExpanded
        visible: active
        sourceComponent: ColumnLayout {
            spacing: 14
            Loader {
                Layout.fillWidth: true
                sourceComponent: section.content
            }
        }
        // Enters from the top edge with a fade when opened (not when shown open).
        transform: Translate { id: slide }
        onLoaded: if (section.completed) enter.restart()
        ParallelAnimation {
            id: enter
            NumberAnimation { target: body; property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.InOutQuad }
            NumberAnimation { target: slide; property: "y"; from: -8; to: 0; duration: 180; easing.type: Easing.InOutQuad }
        }
    }
}
