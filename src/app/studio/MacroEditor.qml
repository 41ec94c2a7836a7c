import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The macro editor of the studio's selected key: the step counter against the
// keyboard's limit, one row per step, add and clear, the limit warning, the pacing
// note and the one-line preview.
ColumnLayout {
    id: editor

    property QtObject studio: null
    property bool isEmbedded: false
    readonly property MacroEditorModel model: MacroEditorModel { studio: editor.studio }

    readonly property color secondary: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            Layout.alignment: Qt.AlignBaseline
            text: qsTr("步骤")
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
            color: editor.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        Text {
            objectName: "macroCounter"
            Layout.alignment: Qt.AlignBaseline
            text: editor.model.counterText
            textFormat: Text.PlainText
            font: QivletUI.font.caption
            color: editor.model.isOverLimit ? QivletSystemColors.red : editor.secondary
        }
    }

    ColumnLayout {
        objectName: "macroSteps"
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: editor.model.steps
            delegate: MacroStepRow {
                Layout.fillWidth: true
                macroModel: editor.model
                isEmbedded: editor.isEmbedded
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        KeyBindingButton {
            objectName: "addStepButton"
            text: qsTr("添加")
            symbol: "plus.circle.fill"
            prominent: true
            enabled: !editor.model.isOverLimit
            isEmbedded: editor.isEmbedded
            onClicked: editor.model.addStep()
        }
        KeyBindingButton {
            objectName: "clearStepsButton"
            text: qsTr("清空")
            symbol: "trash"
            destructive: true
            isEmbedded: editor.isEmbedded
            onClicked: editor.model.clearSteps()
        }
        Item { Layout.fillWidth: true }
    }

    Text {
        objectName: "macroLimitWarning"
        Layout.fillWidth: true
        visible: editor.model.isOverLimit
        text: qsTr("超过固件单键宏 98 字节 / 49 步上限，同步时会被拒绝。")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.caption
        color: QivletSystemColors.red
    }
    Text {
        Layout.fillWidth: true
        text: qsTr("固件按顺序串行发送；延时单位 3ms（最大 765ms）。需要更长延时请叠加多个延时步骤。")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.caption
        color: editor.secondary
    }
    Text {
        objectName: "macroPreview"
        Layout.fillWidth: true
        text: editor.model.previewText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
        color: editor.secondary
    }

    // One macro step: its number, the action menu, the action's key menu or pause
    // stepper, and the move and remove buttons. Every control acts on the step by its
    // identity or place.
    component MacroStepRow: Rectangle {
        id: row

        required property MacroEditorModel macroModel
        required property int index
        required property string stepId
        required property string numberText
        required property int action
        required property int param
        required property int keyMenuIndex
        required property string delayText
        required property bool isFirst
        required property bool isLast
        property bool isEmbedded: false

        readonly property color secondary: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel

        implicitHeight: line.implicitHeight + 8
        radius: 8
        color: QivletUI.withOpacity(isEmbedded ? QivletSettingsTheme.controlFill : QivletSystemColors.controlBackground, 0.6)

        RowLayout {
            id: line
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            spacing: 6

            Text {
                Layout.preferredWidth: 18
                horizontalAlignment: Text.AlignRight
                text: row.numberText
                textFormat: Text.PlainText
                font: QivletUI.font.caption
                color: row.secondary
            }
            KeyBindingMenuPicker {
                objectName: "actionMenu"
                Layout.maximumWidth: 64
                Layout.preferredWidth: 56
                options: row.macroModel.actionOptions
                currentIndex: row.action
                isEmbedded: row.isEmbedded
                onActivated: value => row.macroModel.setStepAction(row.stepId, value)
            }
            KeyBindingMenuPicker {
                objectName: "keyMenu"
                visible: row.action === 1 || row.action === 2
                Layout.fillWidth: true
                Layout.maximumWidth: 88
                options: row.macroModel.keyOptions
                currentIndex: row.keyMenuIndex
                isEmbedded: row.isEmbedded
                onActivated: value => row.macroModel.setStepParam(row.stepId, value)
            }
            RowLayout {
                visible: row.action === 3
                Layout.maximumWidth: 96
                spacing: 4
                Text {
                    objectName: "delayText"
                    Layout.minimumWidth: 36
                    horizontalAlignment: Text.AlignRight
                    text: row.delayText
                    textFormat: Text.PlainText
                    font: QivletUI.font.caption
                    color: row.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
                }
                KeyBindingStepper {
                    objectName: "delayStepper"
                    value: Math.max(1, row.param)
                    from: 1
                    to: 255
                    onValueModified: value => row.macroModel.setStepParam(row.stepId, value)
                }
            }
            Item {
                visible: row.action === 0 || row.action === 4
                Layout.maximumWidth: 88
                implicitHeight: 1
            }
            Item { Layout.fillWidth: true }

            Row {
                spacing: 2
                Repeater {
                    model: [
                        { name: "arrow.up", obj: "moveUpButton", by: -1 },
                        { name: "arrow.down", obj: "moveDownButton", by: 1 },
                        { name: "xmark.circle.fill", obj: "removeButton", by: 0 }
                    ]
                    delegate: T.Button {
                        id: button
                        required property var modelData
                        objectName: modelData.obj
                        QivletFocusRing { controlRadius: 4 }
                        width: 20
                        height: 20
                        enabled: modelData.by < 0 ? !row.isFirst : modelData.by > 0 ? !row.isLast : true
                        onClicked: modelData.by === 0 ? row.macroModel.removeStep(row.index) : row.macroModel.moveStep(row.index, modelData.by)
                        contentItem: QivletSymbol {
                            name: button.modelData.name
                            size: 12
                            opacity: button.enabled ? 1 : 0.3
                            color: button.modelData.by === 0 ? QivletSystemColors.red
                                   : (row.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label)
                        }
                        background: Rectangle {
                            radius: 4
                            color: button.down ? QivletUI.colorToken.hover : "transparent"
                        }
                    }
                }
            }
        }
    }
}
