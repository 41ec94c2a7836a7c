import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The top of the inspector: the selected part's name and symbol, the "未同步" mark
// while the part differs from what was last written, the hover help and the subtitle.
ColumnLayout {
    id: header

    property QtObject studio: null
    property bool isEmbedded: true

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Row {
            spacing: 6
            QivletSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: header.studio ? header.studio.selectedPartSymbol : ""
                size: header.isEmbedded ? 16 : 20
                color: partName.color
            }
            Text {
                id: partName
                objectName: "inspectorPartName"
                anchors.verticalCenter: parent.verticalCenter
                text: header.studio ? header.studio.selectedPartName : ""
                textFormat: Text.PlainText
                font: QivletUI.systemFont(header.isEmbedded ? 16 : 20, Font.DemiBold)
                color: header.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.primary
            }
        }
        Item {
            Layout.fillWidth: true
        }
        Row {
            objectName: "inspectorDirtyMark"
            visible: header.studio ? header.studio.selectedPartIsDirty : false
            spacing: 4
            QivletSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "circle.fill"
                size: 8
                color: QivletSystemColors.orange
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "未同步"
                textFormat: Text.PlainText
                font: QivletUI.font.caption
                color: QivletSystemColors.orange
            }
        }
        InspectorHelpButton {
            objectName: "inspectorHelpButton"
            title: header.studio ? header.studio.inspectorHelpTitle : ""
            lines: header.studio ? header.studio.inspectorHelpLines : []
            isEmbedded: header.isEmbedded
            popoverWidth: header.studio ? header.studio.inspectorHelpWidth : 280
            arrowEdge: "leading"
        }
    }

    Text {
        objectName: "inspectorPartSubtitle"
        Layout.fillWidth: true
        text: header.studio ? header.studio.selectedPartSubtitle : ""
        textFormat: Text.PlainText
        font: QivletUI.font.callout
        color: header.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
    }
}
