import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The studio's help centre: a sheet of 880 × 620 over the window, open while the
// studio's showsHelpCenter is set; "完成" and Escape close it and clear the flag.
// Built anew at each showing, so it opens on the overview. Its header, the topic
// sidebar, and the topic's page in a scroll view made anew for each topic, so that
// each page starts at its top. It writes nothing.
Popup {
    id: sheet

    // The studio's model (QivletStudioViewModel).
    property QtObject studio: null
    readonly property bool wanted: studio ? studio.showsHelpCenter : false
    // Pages that differ by the keyboard generation follow the studio's.
    readonly property bool firstGeneration: studio ? studio.isFirstGeneration : false

    objectName: "helpCenterSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 880
    height: 620
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: if (studio) studio.showsHelpCenter = false
    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()

    background: Rectangle {
        radius: 12
        color: QivletSystemColors.windowBackground
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }

    Loader {
        objectName: "helpCenterContent"
        anchors.fill: parent
        focus: true
        active: sheet.wanted
        sourceComponent: content
    }

    Component {
        id: content

        FocusScope {
            id: frame
            focus: true
            Keys.onEscapePressed: helpModel.close()

            HelpCenterSheetModel {
                id: helpModel
                objectName: "helpCenterModel"
                onCloseRequested: sheet.close()
            }

            // The pages by topic.
            readonly property var pages: ({
                "总览": overviewPage,
                "四个 Mode": modesPage,
                "画布与按键": canvasPage,
                "虚拟拨杆": toggleSwitchPage,
                "LCD 屏幕": oledPage,
                "灯条颜色": lightBarPage,
                "语音输入": voicePage,
                "权限诊断": diagnosticsPage,
                "常见问题": faqPage
            })
            Component {
                id: overviewPage
                OverviewTopicView {}
            }
            Component {
                id: modesPage
                ModesTopicView {
                    selectedMode: sheet.studio ? sheet.studio.selectedMode : 0
                    firstGeneration: sheet.firstGeneration
                }
            }
            Component {
                id: canvasPage
                CanvasTopicView {
                    firstGeneration: sheet.firstGeneration
                }
            }
            Component {
                id: toggleSwitchPage
                ToggleSwitchTopicView {
                    studio: sheet.studio
                    firstGeneration: sheet.firstGeneration
                }
            }
            Component {
                id: oledPage
                OLEDTopicView {
                    studio: sheet.studio
                }
            }
            Component {
                id: lightBarPage
                LightBarTopicView {
                    firstGeneration: sheet.firstGeneration
                }
            }
            Component {
                id: voicePage
                VoiceTopicView {}
            }
            Component {
                id: diagnosticsPage
                DiagnosticsTopicView {}
            }
            Component {
                id: faqPage
                FAQTopicView {
                    firstGeneration: sheet.firstGeneration
                }
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                // The header, its top corners the sheet's.
                Rectangle {
                    objectName: "helpCenterHeader"
                    Layout.fillWidth: true
                    implicitHeight: headerRow.implicitHeight + 28
                    radius: 12
                    color: Qt.tint(QivletSystemColors.windowBackground, Qt.rgba(QivletSystemColors.controlBackground.r, QivletSystemColors.controlBackground.g, QivletSystemColors.controlBackground.b, 0.35))
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: parent.radius
                        color: parent.color
                    }
                    RowLayout {
                        id: headerRow
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        anchors.topMargin: 14
                        anchors.bottomMargin: 14
                        spacing: 12
                        QivletSymbol {
                            name: "book.closed.fill"
                            size: QivletUI.font.title3.pixelSize
                            color: QivletSystemColors.accent
                        }
                        Text {
                            objectName: "helpCenterTitle"
                            text: "Qivlet Studio 帮助中心"
                            textFormat: Text.PlainText
                            font: QivletUI.withWeight(QivletUI.font.title3, Font.DemiBold)
                            color: QivletSystemColors.label
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        QivletSecondaryButton {
                            objectName: "helpCenterDoneButton"
                            text: "完成"
                            onClicked: helpModel.close()
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: QivletSystemColors.separator
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0

                    // The topics; its bottom-left corner is the sheet's.
                    Rectangle {
                        objectName: "helpCenterSidebar"
                        Layout.preferredWidth: 188
                        Layout.fillHeight: true
                        radius: 12
                        color: QivletSystemColors.controlBackground
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            height: parent.radius
                            color: parent.color
                        }
                        Rectangle {
                            anchors.top: parent.top
                            anchors.bottom: parent.bottom
                            anchors.right: parent.right
                            width: parent.radius
                            color: parent.color
                        }
                        ColumnLayout {
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 2
                            Repeater {
                                model: helpModel.topics
                                delegate: HelpTopicRow {
                                    required property var modelData
                                    required property int index
                                    objectName: "helpTopicRow_" + index
                                    entry: modelData
                                    selected: helpModel.topic === modelData.title
                                    onClicked: helpModel.select(modelData.title)
                                }
                            }
                            Item {
                                Layout.fillHeight: true
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillHeight: true
                        implicitWidth: 1
                        color: QivletSystemColors.separator
                    }

                    // One scroll view per topic: a new topic replaces it.
                    Repeater {
                        model: [helpModel.topic]
                        delegate: ScrollView {
                            id: scroll
                            required property string modelData
                            objectName: "helpPageScroll"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            contentWidth: availableWidth
                            ScrollBar.vertical.policy: ScrollBar.AsNeeded

                            Item {
                                width: scroll.availableWidth
                                implicitHeight: page.implicitHeight + 48
                                Loader {
                                    id: page
                                    objectName: "helpPage"
                                    x: 28
                                    y: 24
                                    width: parent.width - 56
                                    sourceComponent: frame.pages[scroll.modelData] || null
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
