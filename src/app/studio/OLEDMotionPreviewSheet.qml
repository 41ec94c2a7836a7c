import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The display animation preview: a sheet over the window, open while the studio's
// showsOLEDPlaybackPreview is set; "关闭" and Escape close it and clear the flag.
// It shows the selected mode's picture as it was when the sheet opened, at its own
// size on a dark stage (pannable when larger), or the empty state when the mode has
// no picture. Its content is made anew at each showing. It writes nothing.
Popup {
    id: sheet

    // The studio's model (QivletStudioViewModel).
    property QtObject studio: null
    readonly property bool wanted: studio ? studio.showsOLEDPlaybackPreview : false
    // Taken from the studio as the sheet opens.
    property string modeTitle
    property string assetPath
    property bool contentShown: false

    objectName: "oledPreviewSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.max(620, Math.min(760, parent ? parent.width - 24 : 760))
    height: Math.max(380, Math.min(580, parent ? parent.height - 24 : 580))
    padding: 24
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: {
        contentShown = false
        if (studio)
            studio.showsOLEDPlaybackPreview = false
    }
    onWantedChanged: wanted ? present() : close()
    Component.onCompleted: if (wanted) present()

    function present() {
        modeTitle = studio.oledPreviewModeTitle
        assetPath = studio.oledPreviewAssetPath
        contentShown = true
        open()
    }

    background: Rectangle {
        radius: 12
        color: QivletSystemColors.windowBackground
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "oledPreviewTitle"
                    Layout.fillWidth: true
                    text: qsTr("%1 动图预览").arg(sheet.modeTitle)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletUI.withWeight(QivletUI.systemFont(20), Font.DemiBold)
                    color: QivletSystemColors.label
                }
                Text {
                    objectName: "oledPreviewExplanation"
                    Layout.fillWidth: true
                    text: qsTr("这里展示的是你刚选中的 GIF 动图文件。")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.font.callout
                    color: QivletSystemColors.secondaryLabel
                }
            }
            QivletSecondaryButton {
                objectName: "oledPreviewCloseButton"
                text: qsTr("关闭")
                onClicked: sheet.close()
            }
        }

        Rectangle {
            id: stage
            objectName: "oledPreviewStage"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 240
            Layout.maximumHeight: 460
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.92)
            // A dragged picture never draws outside the stage.
            clip: true

            Loader {
                objectName: "oledPreviewPicture"
                anchors.fill: parent
                anchors.margins: 12
                active: sheet.contentShown && sheet.assetPath.length > 0
                sourceComponent: DraggableAnimatedGIFPreview {
                    path: sheet.assetPath
                    cornerColor: Qt.tint(QivletSystemColors.windowBackground, stage.color)
                }
            }

            ColumnLayout {
                objectName: "oledPreviewEmpty"
                anchors.centerIn: parent
                visible: sheet.assetPath.length === 0
                spacing: 10
                QivletSymbol {
                    Layout.alignment: Qt.AlignHCenter
                    name: "film.stack"
                    size: 34
                    // White on the dark stage: the secondary label colour of the light
                    // appearance does not read on it.
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("还没有选择动图")
                    textFormat: Text.PlainText
                    font: QivletUI.font.headline
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
            }
        }
    }
}
