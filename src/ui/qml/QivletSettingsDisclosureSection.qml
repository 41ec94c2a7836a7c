import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A collapsible settings section: a full-width header (title, optional subtitle,
// chevron) and below it the content, built only while expanded and anew on each
// expansion. The expanded flag belongs to the host: bind isExpanded to it and store
// what toggled(value) asks for; the section never writes isExpanded itself.
//   QivletSettingsDisclosureSection {
//       title: "权限与隐私"
//       isExpanded: page.permissionsExpanded
//       onToggled: (value) => page.permissionsExpanded = value
//       ColumnLayout { spacing: 16; ... }   // the content, laid out at full width
//   }
ColumnLayout {
    id: section

    property string title
    // Leave undefined (or empty) for a header of the title alone.
    property var subtitle: undefined
    property bool isExpanded
    default property Component content
    // The expand and collapse motion; 0 changes at once.
    property int animationDuration: 180
    // The header's object name, for a page that holds several sections.
    property string headerObjectName: "disclosureHeader"
    signal toggled(bool value)

    readonly property bool hasSubtitle: typeof subtitle === "string" && subtitle.length > 0
    readonly property Item contentItem: contentLoader.item

    spacing: 12

    // 0 collapsed, 1 expanded; the content exists while it is above 0 or expanded.
    property real openness: isExpanded ? 1 : 0
    Behavior on openness {
        enabled: section.animationDuration > 0 && section.visible
        NumberAnimation { duration: section.animationDuration; easing.type: Easing.InOutQuad }
    }

    T.AbstractButton {
        id: header
        objectName: section.headerObjectName
        Layout.fillWidth: true
        leftPadding: 18
        rightPadding: 18
        topPadding: 12
        bottomPadding: 12
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        onClicked: section.toggled(!section.isExpanded)

        background: Rectangle {
            radius: 14
            color: QivletSettingsTheme.controlFill
        }
        QivletFocusRing { controlRadius: 14 }

        contentItem: RowLayout {
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "disclosureTitle"
                    Layout.fillWidth: true
                    text: section.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletSettingsTheme.rowTitleFont
                    color: QivletSettingsTheme.primaryText
                }
                Text {
                    objectName: "disclosureSubtitle"
                    visible: section.hasSubtitle
                    Layout.fillWidth: true
                    text: section.hasSubtitle ? section.subtitle : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.tertiaryText
                }
            }

            QivletSymbol {
                objectName: "disclosureChevron"
                name: "chevron.right"
                size: 11
                font.weight: Font.DemiBold
                color: QivletSettingsTheme.tertiaryText
                rotation: 90 * section.openness
            }
        }
    }

    Item {
        id: contentClip
        Layout.fillWidth: true
        visible: contentLoader.active
        clip: section.openness < 1
        implicitWidth: contentLoader.implicitWidth
        implicitHeight: contentLoader.implicitHeight * section.openness

        Loader {
            id: contentLoader
            objectName: "disclosureContent"
            active: section.isExpanded || section.openness > 0
            width: contentClip.width
            sourceComponent: section.content
            opacity: section.openness
            transform: Translate { y: -(1 - section.openness) * contentLoader.height }
        }
    }
}
