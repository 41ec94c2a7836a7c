import QtQuick
import QivletConfigUI
import QivletConfig

// The display's hotspot: a plain button in the hotspot chrome holding the bezel,
// the screen (the mode's animation as pixel art, else its status screen) and, in
// the top-right corner, the upload badge.
CanvasKeyButton {
    id: display

    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    property string selectedPart
    property var dirtyParts: []
    // The mode on the canvas (slot 0-3) and its display draft: the animation's path,
    // undefined for none, and its speed.
    property int modeSlot: 0
    property var assetPath
    property int framesPerSecond: 12
    // Picture frames the keyboard reports for the mode; undefined while unreported.
    property var frameCount

    readonly property bool showsAnimation: assetPath !== undefined && assetPath !== null

    plain: true

    KeyboardCanvasDisplayLayout {
        id: rules
        rectWidth: display.width
        rectHeight: display.height
        frameCount: display.frameCount
        unwritten: display.dirtyParts.indexOf("oledDisplay") >= 0
    }

    content: IslandHotspotChrome {
        id: chrome
        anchors.fill: parent
        part: "oledDisplay"
        selectedPart: display.selectedPart
        dirtyParts: display.dirtyParts
        theme: display.theme
        layout: display.layout
        cornerRadius: display.layout.hotspotRadius

        Rectangle {
            objectName: "displayBezel"
            anchors.fill: parent
            radius: rules.bezelRadius
            color: Qt.rgba(0, 0, 0, 0.92)
        }

        Item {
            objectName: "displayScreen"
            anchors.centerIn: parent
            width: rules.screenWidth
            height: rules.screenHeight

            // A new path is a new animation: the view loads it afresh.
            PixelArtAnimatedGIFView {
                objectName: "displayAnimation"
                anchors.fill: parent
                visible: display.showsAnimation
                cornerRadius: rules.screenRadius
                path: display.showsAnimation ? display.assetPath : ""
                fps: display.framesPerSecond
                targetWidth: 160
                targetHeight: 80
                blockSize: 3
            }
            PixelArtStatusScreenView {
                objectName: "displayStatusScreen"
                anchors.fill: parent
                visible: !display.showsAnimation
                cornerRadius: rules.screenRadius
                mode: display.modeSlot
                screenWidth: rules.screenWidth
                screenHeight: rules.screenHeight
            }
            Rectangle {
                anchors.fill: parent
                radius: rules.screenRadius
                color: "transparent"
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.08)
            }
        }

        Rectangle {
            objectName: "pictureStateBadge"
            visible: rules.hasBadge
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: rules.badgeInset
            anchors.rightMargin: rules.badgeInset
            width: badgeText.implicitWidth + 2 * rules.badgeHorizontalPadding
            height: badgeText.implicitHeight + 2 * rules.badgeVerticalPadding
            radius: height / 2
            color: QivletUI.withOpacity(rules.badgeShowsUpload ? QivletSystemColors.green : QivletSystemColors.gray, 0.85)

            Text {
                id: badgeText
                objectName: "pictureStateBadgeText"
                anchors.centerIn: parent
                text: rules.badgeText
                textFormat: Text.PlainText
                font: QivletUI.systemFont(Math.round(rules.badgeFontSize), Font.Medium)
                color: "white"
            }
        }
    }
}
