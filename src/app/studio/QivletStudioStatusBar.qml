import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The row along the studio's bottom: the part and mode being edited, the
// unsynced-changes indicator, the studio's status line and the last write's time;
// the standalone studio adds its diagnostics, onboarding and help buttons.
RowLayout {
    id: bar

    property QtObject studio: null
    readonly property QtObject texts: studio ? studio.statusBar : null
    readonly property bool isEmbedded: studio ? studio.isEmbedded : true
    readonly property color secondaryColor: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
    readonly property font textFont: isEmbedded ? QivletUI.systemFont(12) : QivletUI.font.callout

    spacing: isEmbedded ? 12 : 16

    component StatusDivider: Rectangle {
        implicitWidth: 1
        implicitHeight: 14
        color: QivletSystemColors.separator
        opacity: bar.isEmbedded ? 0.35 : 1
    }

    Row {
        objectName: "statusPartLabel"
        spacing: 5
        Layout.minimumWidth: implicitWidth
        QivletSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: bar.texts ? bar.texts.partSymbol : ""
            size: 12
            color: partText.color
        }
        Text {
            id: partText
            anchors.verticalCenter: parent.verticalCenter
            text: bar.texts ? bar.texts.partLabel : ""
            textFormat: Text.PlainText
            font: bar.isEmbedded ? QivletUI.systemFont(12, Font.Medium) : QivletUI.font.callout
            color: bar.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
    }
    StatusDivider {}
    Row {
        objectName: "statusDirtyIndicator"
        spacing: 4
        Layout.minimumWidth: implicitWidth
        Accessible.name: bar.texts ? bar.texts.dirtyAccessibilityLabel : ""
        readonly property bool pending: bar.texts ? bar.texts.dirtyCount > 0 : false
        QivletSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: bar.texts ? bar.texts.dirtySymbol : ""
            size: 11
            color: parent.pending ? QivletSystemColors.orange : bar.secondaryColor
        }
        Text {
            objectName: "statusDirtyCount"
            visible: parent.pending
            anchors.verticalCenter: parent.verticalCenter
            text: bar.texts ? String(bar.texts.dirtyCount) : ""
            textFormat: Text.PlainText
            font: bar.isEmbedded ? QivletUI.systemFont(12, Font.DemiBold) : QivletUI.font.callout
            color: bar.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.label
        }
    }
    StatusDivider {}
    // The line, and beside it a fault that stands until mended while another line
    // (a write's progress) holds it; each shows whole in its tool tip when elided.
    component StatusText: Text {
        id: statusText
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: implicitWidth
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: bar.textFont
        HoverHandler { id: statusHover }
        ToolTip.visible: statusHover.hovered && statusText.truncated
        ToolTip.delay: 600
        ToolTip.text: statusText.text
    }
    StatusText {
        objectName: "statusMessage"
        text: bar.studio ? bar.studio.syncStatusMessage : ""
        color: bar.secondaryColor
    }
    StatusText {
        objectName: "statusStanding"
        visible: text.length > 0
        text: bar.studio ? bar.studio.standingStatusMessage : ""
        color: QivletSystemColors.orange
    }
    Text {
        objectName: "statusLastSync"
        visible: text.length > 0
        text: bar.texts ? bar.texts.lastSyncText : ""
        textFormat: Text.PlainText
        font: bar.isEmbedded ? QivletUI.systemFont(11) : QivletUI.font.callout
        color: bar.secondaryColor
    }

    Repeater {
        model: bar.isEmbedded ? [] : [
            { name: "diagnostics", title: "权限诊断", tip: "查看语音权限状态与诊断日志" },
            { name: "onboarding", title: "新手引导", tip: "重新打开全屏新手引导，并重置各功能页一次性气泡提示" },
            { name: "helpCenter", title: "帮助中心", tip: "打开内嵌的帮助中心" }
        ]
        delegate: AbstractButton {
            id: textButton
            required property var modelData
            objectName: "statusButton_" + modelData.name
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: modelData.tip
            contentItem: Text {
                text: textButton.modelData.title
                textFormat: Text.PlainText
                font: QivletUI.font.callout
                color: textButton.pressed ? QivletSystemColors.secondaryLabel : QivletSystemColors.accent
            }
            background: null
            QivletFocusRing { controlRadius: 4 }
            onClicked: {
                if (modelData.name === "diagnostics")
                    bar.studio.showsDiagnostics = true
                else if (modelData.name === "onboarding")
                    bar.studio.replayOnboarding()
                else
                    bar.studio.showsHelpCenter = true
            }
        }
    }
}
