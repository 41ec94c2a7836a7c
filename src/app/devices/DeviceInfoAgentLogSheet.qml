import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI
import QivletAgentManager

// The content of the agent log sheet "诊断日志": the panel picker, "刷新本页" (and
// the merge of Cursor's allow lists on its panel) and the chosen panel's text, read
// off the GUI thread each time the sheet shows, the panel changes or it is refreshed.
ColumnLayout {
    id: sheet

    property DeviceInfoViewModel model

    readonly property int tick: model ? model.logPanelContentTick : 0

    spacing: 8

    AgentDiagnosticsLoader {
        id: panelText
        source: sheet.model ? sheet.model.logPanelSource : ""
    }
    onTickChanged: panelText.reload()

    RowLayout {
        Layout.fillWidth: true
        Text {
            text: "诊断日志"
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.body, Font.DemiBold)
            color: QivletSystemColors.label
        }
        Item { Layout.fillWidth: true }
        DeviceButton {
            objectName: "closeSheetButton"
            text: "关闭"
            onClicked: sheet.model.showAgentLog = false
        }
    }

    ComboBox {
        id: picker
        objectName: "panelPicker"
        Layout.fillWidth: true
        model: sheet.model ? sheet.model.logPanelTitles : []
        currentIndex: sheet.model ? sheet.model.agentLogPanel : 0
        onActivated: index => sheet.model.agentLogPanel = index
        font: QivletUI.font.callout
        palette.button: QivletSystemColors.controlBackground
        palette.buttonText: QivletSystemColors.label
        palette.window: QivletSystemColors.controlBackground
        palette.windowText: QivletSystemColors.label
        palette.base: QivletSystemColors.controlBackground
        palette.text: QivletSystemColors.label
        palette.highlight: QivletSystemColors.accent
        palette.highlightedText: QivletSystemColors.white
        palette.dark: QivletSystemColors.separator
        palette.mid: QivletSystemColors.separator
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        DeviceButton {
            objectName: "refreshPanelButton"
            text: "刷新本页"
            font: QivletUI.font.caption
            onClicked: sheet.model.refreshLogPanel()
        }
        DeviceButton {
            objectName: "mergeButton"
            visible: sheet.model ? sheet.model.showsMergeButton : false
            text: "合并 CLI + IDE 终端白名单"
            font: QivletUI.font.caption
            help: sheet.model ? sheet.model.mergeHelp : ""
            onClicked: sheet.model.mergeCursorAllowLists()
        }
        Item { Layout.fillWidth: true }
    }

    ScrollView {
        id: textScroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded
        background: Rectangle {
            radius: 6
            color: QivletUI.withOpacity(QivletSystemColors.primary, 0.03)
        }

        TextEdit {
            objectName: "panelText"
            width: textScroll.availableWidth
            padding: 6
            text: panelText.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            font: QivletUI.monospacedFont(10)
            color: QivletSystemColors.label
            selectedTextColor: QivletSystemColors.selectedText
            selectionColor: QivletSystemColors.selectedContentBackground
        }
    }
}
