import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QivletConfigUI
import QivletConfig

// The display inspector's content: the still preview of the mode's file, the file
// actions with the target mode, the playback speed and the mode's display status.
// The file dialog only hands the chosen file to the model; a cancel calls nothing.
ColumnLayout {
    id: inspector

    // The studio's display inspector (StudioDisplayInspector).
    property QtObject model: null
    property bool isEmbedded: true

    readonly property color captionColor: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel

    spacing: 12

    Rectangle {
        objectName: "oledPreviewBox"
        Layout.fillWidth: true
        implicitHeight: 140
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.9)

        Image {
            id: still
            objectName: "oledPreviewImage"
            anchors.centerIn: parent
            width: parent.width - 24
            height: 112
            visible: status === Image.Ready
            source: inspector.model ? inspector.model.previewImageSource : ""
            sourceSize.height: 224
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            // Rounded by a mask where the renderer has shaders; the software one draws it square.
            // The mask's file, and the effects it imports, load with the first still shown.
            layer.enabled: visible && GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: Item {
                id: masked
                property var source
                Loader {
                    id: mask
                    anchors.fill: parent
                    source: "QivletStudioRoundedMask.qml"
                }
                Binding {
                    target: mask.item
                    property: "source"
                    value: masked.source
                }
            }
        }

        ColumnLayout {
            objectName: "oledPreviewPlaceholder"
            anchors.centerIn: parent
            visible: still.status !== Image.Ready
            spacing: 8
            QivletSymbol {
                Layout.alignment: Qt.AlignHCenter
                name: "photo.artframe"
                size: 28
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("当前仅支持动图")
                textFormat: Text.PlainText
                font: QivletUI.font.callout
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        Flow {
            Layout.fillWidth: true
            spacing: 8
            KeyBindingButton {
                objectName: "oledChooseButton"
                text: qsTr("选择 GIF 或图片")
                isEmbedded: inspector.isEmbedded
                onClicked: fileDialog.open()
            }
            KeyBindingButton {
                objectName: "oledPreviewButton"
                text: qsTr("预览动图")
                isEmbedded: inspector.isEmbedded
                enabled: inspector.model ? inspector.model.canPreviewPlayback : false
                onClicked: inspector.model.showPlaybackPreview()
            }
            KeyBindingButton {
                objectName: "oledClearButton"
                text: qsTr("清空")
                isEmbedded: inspector.isEmbedded
                ToolTip.visible: hovered
                ToolTip.text: qsTr("仅清除当前自定义动图，不恢复出厂默认")
                onClicked: inspector.model.clearCurrentOLED()
            }
        }
        KeyBindingButton {
            objectName: "oledRestoreButton"
            text: qsTr("清空并恢复默认")
            isEmbedded: inspector.isEmbedded
            ToolTip.visible: hovered
            ToolTip.text: qsTr("清除自定义动图，并恢复当前 Mode 的出厂默认动图与 12 FPS")
            onClicked: inspector.model.restoreDefaultOLED()
        }
        Text {
            objectName: "oledTargetTitle"
            Layout.fillWidth: true
            text: inspector.model ? inspector.model.targetTitle : ""
            textFormat: Text.PlainText
            font: QivletUI.font.caption
            color: inspector.captionColor
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            objectName: "oledSpeedTitle"
            text: inspector.model ? inspector.model.framesPerSecondTitle : ""
            textFormat: Text.PlainText
            font: QivletUI.font.callout
            color: inspector.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
        KeyBindingStepper {
            objectName: "oledSpeedStepper"
            from: 1
            to: 30
            value: inspector.model ? inspector.model.oledFramesPerSecond : 12
            onValueModified: (value) => inspector.model.oledFramesPerSecond = value
        }
        Item { Layout.fillWidth: true }
    }

    Text {
        objectName: "oledUnsentNote"
        Layout.fillWidth: true
        visible: text !== ""
        text: inspector.model ? inspector.model.unsentNote : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.caption
        color: QivletSystemColors.orange
    }

    Text {
        objectName: "oledStatusLine"
        Layout.fillWidth: true
        text: inspector.model ? inspector.model.statusLine : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.caption
        color: inspector.captionColor
    }

    FileDialog {
        id: fileDialog
        title: qsTr("选择 GIF 或图片")
        fileMode: FileDialog.OpenFile
        nameFilters: inspector.model ? inspector.model.fileNameFilters : []
        currentFolder: FileDialogStartFolder.folder
        onAccepted: {
            // Taken first: a new start folder resets the panel's selection.
            const picked = selectedFile
            inspector.model.selectOLEDGIF(picked)
            FileDialogStartFolder.rememberFile(picked)
        }
    }
}
