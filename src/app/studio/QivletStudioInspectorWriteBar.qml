import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The row under the inspector: the preview to the keyboard while the light bar is
// selected, and the write at the trailing end; above them, while the keyboard is not
// the studio's, why and what to do, with a retry where one may help. The rules live
// in the studio.
Item {
    id: bar

    property QtObject studio: null
    property bool isEmbedded: true
    // The coach tip "tip.hardware.bind_write" is presented (shown only when embedded).
    property bool bindWriteTipShowing: false

    implicitHeight: column.implicitHeight + 24

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: bar.isEmbedded ? 16 : 24
        anchors.rightMargin: bar.isEmbedded ? 16 : 24
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8

        Text {
            objectName: "keyboardProblem"
            Layout.fillWidth: true
            visible: text.length > 0
            text: bar.studio ? bar.studio.writeBarNote : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(11)
            color: bar.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            QivletSecondaryButton {
                objectName: "previewButton"
                visible: bar.studio ? bar.studio.showsPreviewButton : false
                enabled: bar.studio ? bar.studio.previewButtonEnabled : false
                text: "预览到键盘"
                symbol: "play.fill"
                font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
                onClicked: bar.studio.previewToKeyboard()
            }
            Item {
                Layout.fillWidth: true
            }
            QivletSecondaryButton {
                objectName: "retryKeyboardButton"
                visible: bar.studio ? bar.studio.keyboardRetryOffered : false
                text: "重试"
                symbol: "arrow.clockwise"
                font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
                onClicked: bar.studio.retryKeyboard()
            }
            QivletPrimaryButton {
                id: write
                objectName: "writeButton"
                enabled: bar.studio ? bar.studio.writeButtonEnabled : false
                text: bar.studio ? bar.studio.writeButtonTitle : "写入键盘"
                // Its name while its title tells the write going on; the texts that name it quote this.
                Accessible.name: "写入键盘"
                Accessible.description: text
                symbol: bar.studio ? bar.studio.writeButtonSymbol : "square.and.arrow.down"
                font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
                onClicked: bar.studio.writeToKeyboard()

                Rectangle {
                    objectName: "writeHint"
                    visible: bar.isEmbedded && bar.bindWriteTipShowing
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -30
                    width: hint.implicitWidth + 16
                    height: hint.implicitHeight + 8
                    radius: height / 2
                    color: QivletSettingsTheme.accentBlue
                    Text {
                        id: hint
                        anchors.centerIn: parent
                        text: "点这里写入"
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(11, Font.DemiBold)
                        color: "white"
                    }
                }
            }
        }
    }
}
