import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The hardware studio: in the standalone presentation its top bar, then the canvas
// pane beside the inspector pane, then the status bar; it presents the "Agent" and
// "QivType 未注册登录" alerts, the help centre, the permission diagnostics, the device
// page, the user centre and the display animation preview. State, rules and actions
// are the studio model's.
Rectangle {
    id: view

    // The studio's model (QivletStudioViewModel).
    property QtObject studio: null
    // The keyboard link (QivletBLEManager) and the agent manager (AgentLinkControl)
    // of the device sheet.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    readonly property bool isEmbedded: studio ? studio.isEmbedded : true

    // What the panes hold.
    property Component topBarContent: Component {
        QivletStudioStandaloneTopBar {
            studio: view.studio
        }
    }
    property Component canvasContent: Component {
        QivletStudioCanvasPane {
            studio: view.studio
        }
    }
    property Component statusBarContent: Component {
        QivletStudioStatusBar {
            studio: view.studio
        }
    }
    // The write bar's pointer follows the tip presented on the inspector pane.
    readonly property bool bindWriteTipShowing: FeatureCoachTips.presented === "tip.hardware.bind_write"
    // The tips are the embedded studio's, following its own link.
    readonly property bool linkConnected: studio ? studio.isLinkConnected : false
    // A tip never draws over a dialog: while an alert of the studio shows, they wait.
    readonly property bool alertShown: studio ? (studio.showsWriteResultAlert || studio.hasAgentUserAlert) : false

    implicitWidth: isEmbedded ? 0 : 1180
    implicitHeight: isEmbedded ? 0 : 680
    color: isEmbedded ? QivletSettingsTheme.windowBackground : QivletSystemColors.windowBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The standalone top bar.
        Rectangle {
            objectName: "studioTopBar"
            visible: !view.isEmbedded
            Layout.fillWidth: true
            implicitHeight: topBarRow.implicitHeight + 36
            color: QivletSystemColors.controlBackground
            RowLayout {
                id: topBarRow
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 18
                anchors.bottomMargin: 18
                spacing: 14
                Loader {
                    Layout.fillWidth: true
                    active: !view.isEmbedded
                    sourceComponent: view.topBarContent
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: QivletSystemColors.separator
            opacity: view.isEmbedded ? 0.35 : 1
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                objectName: "studioCanvasPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: view.isEmbedded ? 16 : 24
                    spacing: view.isEmbedded ? 12 : 16
                    Loader {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        sourceComponent: view.canvasContent
                    }
                }
                FeatureCoachTipAnchor {
                    objectName: "deviceConnectTip"
                    tipId: "tip.device.connect"
                    // Only while nobody is connected: the daemon's hold counts too, and
                    // a connect is no help while the studio is told why it cannot have the keyboard.
                    isActive: view.isEmbedded && !view.linkConnected
                              && (!view.agentLink || view.agentLink.keyboardHolder === "nobody")
                              && (!view.studio || view.studio.keyboardProblem === "")
                              && !(view.agentLink && view.agentLink.isKeyboardLent && view.agentLink.isRunning)
                              && !view.alertShown
                    alignment: Qt.AlignTop | Qt.AlignRight
                    enablePrimaryAction: true
                }
            }
            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 1
                color: QivletSystemColors.separator
                opacity: view.isEmbedded ? 0.35 : 1
            }
            QivletStudioInspectorPane {
                objectName: "studioInspectorPane"
                Layout.preferredWidth: view.isEmbedded ? 340 : 390
                Layout.fillHeight: true
                studio: view.studio
                isEmbedded: view.isEmbedded
                bindWriteTipShowing: view.bindWriteTipShowing
                tipSpace: bindWriteTip.bubbleSpace

                FeatureCoachTipAnchor {
                    id: bindWriteTip
                    objectName: "bindWriteTip"
                    tipId: "tip.hardware.bind_write"
                    isActive: view.isEmbedded && view.linkConnected && !view.alertShown
                    alignment: Qt.AlignBottom
                    enablePrimaryAction: true
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: QivletSystemColors.separator
            opacity: view.isEmbedded ? 0.35 : 1
        }
        Rectangle {
            objectName: "studioStatusBar"
            Layout.fillWidth: true
            implicitHeight: statusRow.implicitHeight + (view.isEmbedded ? 20 : 24)
            color: view.isEmbedded ? QivletSettingsTheme.contentBackground : QivletSystemColors.controlBackground
            RowLayout {
                id: statusRow
                anchors.fill: parent
                anchors.leftMargin: view.isEmbedded ? 16 : 24
                anchors.rightMargin: view.isEmbedded ? 16 : 24
                anchors.topMargin: view.isEmbedded ? 10 : 12
                anchors.bottomMargin: view.isEmbedded ? 10 : 12
                spacing: view.isEmbedded ? 12 : 16
                Loader {
                    Layout.fillWidth: true
                    sourceComponent: view.statusBarContent
                }
            }
        }
    }

    QivletStudioAlert {
        id: agentAlert
        objectName: "agentAlert"
        title: "Agent"
        message: view.studio ? view.studio.agentUserAlert : ""
        buttons: [{ text: "好", role: "cancel" }]
        onButtonClicked: view.studio.dismissAgentUserAlert()
    }
    QivletStudioAlert {
        id: loginAlert
        objectName: "qivTypeLoginAlert"
        title: "QivType 未注册登录"
        message: "请先注册登录 QivType 后再开启云端整理。"
        buttons: [{ text: "知道了", role: "cancel" }, { text: "注册登录", role: "default" }]
        onButtonClicked: index => {
            view.studio.showsQivTypeLoginRequiredToast = false
            if (index === 1)
                view.studio.openCloudAccountFromLoginAlert()
        }
    }

    // The sheets, each read and made when it is first wanted (it opens as it is made)
    // and kept, placed over the whole view as if declared in it.
    component SheetLoader: ViewLoader {
        // The studio model's flag that asks for the sheet, the sheet's file (from this
        // one) and the view's properties it is given and follows.
        property string flag
        property string file
        property var passes: ["studio"]
        readonly property bool wanted: view.studio ? view.studio[flag] : false
        anchors.fill: parent

        function make() {
            if (!wanted)
                return
            const given = {}
            for (const name of passes)
                given[name] = Qt.binding(() => view[name])
            show(Qt.resolvedUrl(file).toString(), given)
        }
        onWantedChanged: make()
        Component.onCompleted: make()
    }
    SheetLoader {
        flag: "showsHelpCenter"
        file: "../help/HelpCenterSheet.qml"
    }
    SheetLoader {
        flag: "showsDiagnostics"
        file: "../diagnostics/QivletDiagnosticsSheet.qml"
    }
    SheetLoader {
        flag: "showsDeviceInfo"
        file: "DeviceInfoSheetContainer.qml"
        passes: ["studio", "bleManager", "agentLink"]
    }
    SheetLoader {
        flag: "showsCloudAccount"
        file: "CloudAccountSheet.qml"
    }
    SheetLoader {
        flag: "showsOLEDPlaybackPreview"
        file: "OLEDMotionPreviewSheet.qml"
    }

    // Alerts follow the studio's flags, also when they were raised before the view
    // existed. While the device page shows, it presents the agent's alert itself; while
    // the studio is hidden behind another tab, that tab's view does (the alert opens on
    // the window's overlay, over whatever shows).
    function syncAlerts() {
        if (!studio)
            return
        if (studio.hasAgentUserAlert && !studio.showsDeviceInfo && view.visible) { if (!agentAlert.visible) agentAlert.open() } else agentAlert.close()
        if (studio.showsQivTypeLoginRequiredToast) loginAlert.open(); else loginAlert.close()
    }
    Connections {
        target: view.studio
        function onAgentUserAlertChanged() { view.syncAlerts() }
        function onShowsQivTypeLoginRequiredToastChanged() { view.syncAlerts() }
        function onShowsDeviceInfoChanged() { view.syncAlerts() }
    }
    onVisibleChanged: syncAlerts()
    Component.onCompleted: syncAlerts()
}
