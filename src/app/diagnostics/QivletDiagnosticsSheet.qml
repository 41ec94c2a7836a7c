import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The studio's permission diagnostics: a sheet of 500 × 620 over the window, open
// while the studio's showsDiagnostics is set; "关闭" (in its header, above what
// scrolls) and Escape close it and clear the flag. The relay, the native
// transcription, the relay to outside voice apps (only for the typeless preset) and
// the clean-up, each a group, scrolled.
// Everything shown and done is the model's.
Popup {
    id: sheet

    // The studio's model (QivletStudioViewModel).
    property QtObject studio: null
    // The sheet's model; tests put their own in place.
    property QtObject model: defaultModel
    readonly property bool wanted: studio ? studio.showsDiagnostics : false

    objectName: "diagnosticsSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 500
    height: 620
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: if (studio) studio.showsDiagnostics = false
    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()

    QivletDiagnosticsSheetModel {
        id: defaultModel
        studio: sheet.studio
    }

    background: Rectangle {
        radius: 12
        color: QivletSystemColors.windowBackground
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }

    contentItem: ColumnLayout {
        spacing: 0

        // The title and 关闭 stay in reach above the groups, which scroll.
        RowLayout {
            objectName: "diagnosticsHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 14
            Text {
                objectName: "diagnosticsTitle"
                text: "权限诊断"
                textFormat: Text.PlainText
                font: QivletUI.withWeight(QivletUI.systemFont(20), Font.DemiBold)
                color: QivletSystemColors.label
            }
            Item { Layout.fillWidth: true }
            QivletSecondaryButton {
                objectName: "diagnosticsCloseButton"
                text: "关闭"
                onClicked: sheet.close()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: QivletSystemColors.separator
        }

        ScrollView {
            id: scroll
            objectName: "diagnosticsScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            Item {
                width: scroll.availableWidth
                implicitHeight: content.implicitHeight + 40

                ColumnLayout {
                    id: content
                    readonly property QtObject m: sheet.model
                    x: 24
                    y: 16
                    width: parent.width - 48
                    spacing: 20

                    DiagnosticsGroup {
                        objectName: "relayGroup"
                        title: content.m.relayGroupTitle
                        DiagnosticsStatusRow {
                            objectName: "relayStatusRow"
                            dot: content.m.relayDot
                            text: content.m.relayStateText
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: content.m.relayBadges
                                delegate: QivletPermissionBadge {
                                    required property var modelData
                                    title: modelData.title
                                    granted: modelData.granted
                                }
                            }
                        }
                        DiagnosticsStatusLine { text: content.m.relayStatusMessage }
                        DiagnosticsStatusLine { text: content.m.relayPermissionSummary }
                        DiagnosticsStatusLine { text: content.m.relayRouteSummary }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 10
                            QivletPrimaryButton {
                                objectName: "requestPermissionsAgainButton"
                                text: content.m.requestAgainTitle
                                onClicked: content.m.requestPermissionsAgain()
                            }
                            QivletSecondaryButton {
                                objectName: "recheckRelayButton"
                                text: "重新检查权限"
                                onClicked: content.m.recheckRelayPermissions()
                            }
                            RestartToApplyPermissionsButton {
                                title: content.m.relaunchTitle
                            }
                        }
                        DiagnosticsSettingsNote {
                            objectName: "relaySettingsNote"
                            text: content.m.relaySettingsNote
                        }
                    }

                    DiagnosticsGroup {
                        objectName: "nativeGroup"
                        title: content.m.nativeGroupTitle
                        DiagnosticsStatusRow {
                            objectName: "speechStatusRow"
                            dot: content.m.speechDot
                            text: content.m.speechStateText
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: content.m.speechBadges
                                delegate: QivletPermissionBadge {
                                    required property var modelData
                                    title: modelData.title
                                    granted: modelData.granted
                                    statusWord: modelData.statusWord ?? ""
                                }
                            }
                        }
                        DiagnosticsStatusLine { text: content.m.speechStatusMessage }
                        DiagnosticsStatusLine { text: content.m.speechPermissionSummary }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: QivletSystemColors.separator
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            DiagnosticsStatusRow {
                                objectName: "testRecordingRow"
                                Layout.fillWidth: false
                                dotSize: 8
                                dot: content.m.isRecording ? "red" : "clear"
                                text: content.m.testRecordingTitle
                            }
                            Text {
                                objectName: "testRecordingLine"
                                Layout.fillWidth: true
                                text: content.m.testRecordingLine
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                font: QivletUI.font.caption
                                color: QivletSystemColors.secondaryLabel
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            QivletPrimaryButton {
                                objectName: "recordButton"
                                text: content.m.recordButtonTitle
                                onClicked: content.m.toggleRecording()
                            }
                            QivletSecondaryButton {
                                objectName: "recheckSpeechButton"
                                text: "重新检查权限"
                                onClicked: content.m.recheckSpeechPermissions()
                            }
                            RestartToApplyPermissionsButton {
                                title: content.m.relaunchTitle
                            }
                            QivletSecondaryButton {
                                objectName: "openSystemSettingsButton"
                                visible: !content.m.nativeSpeechPermissionsReady
                                text: content.m.openSettingsTitle
                                onClicked: content.m.openSystemSettings()
                            }
                        }
                        DiagnosticsSettingsNote {
                            objectName: "nativeSettingsNote"
                            text: content.m.nativeSettingsNote
                        }
                    }

                    DiagnosticsGroup {
                        objectName: "fnGroup"
                        visible: content.m.showsFnGroup
                        rowSpacing: 8
                        title: content.m.fnGroupTitle
                        DiagnosticsStatusLine { text: content.m.fnGroupTrigger }
                        Text {
                            Layout.fillWidth: true
                            text: content.m.fnGroupLogHint
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QivletUI.font.caption2
                            color: QivletSystemColors.tertiaryLabel
                        }
                        QivletPrimaryButton {
                            objectName: "simulateVoiceKeyButton"
                            text: "模拟按一次语音键"
                            onClicked: content.m.simulateVoiceKeyTap()
                        }
                        Text {
                            objectName: "simulateHint"
                            Layout.fillWidth: true
                            visible: content.m.hasSimulateHint
                            text: content.m.simulateHint
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QivletUI.font.caption
                            color: QivletSystemColors.orange
                        }
                    }

                    DiagnosticsGroup {
                        objectName: "qivTypeGroup"
                        rowSpacing: 8
                        title: "QivType 状态"
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            InspectorToggle {
                                objectName: "cleanupSwitch"
                                text: "QivType 云端整理"
                                checked: content.m.cleanupEnabled
                                onToggled: content.m.setCleanupEnabled(checked)
                            }
                            AbstractButton {
                                id: reloadButton
                                objectName: "cleanupReloadButton"
                                contentItem: Text {
                                    text: "刷新"
                                    textFormat: Text.PlainText
                                    font: QivletUI.font.caption
                                    color: reloadButton.pressed ? QivletSystemColors.secondaryLabel : QivletSystemColors.accent
                                }
                                background: null
                                onClicked: content.m.reload()
                            }
                        }
                        DiagnosticsStatusLine { text: content.m.cleanupStatusMessage }
                        Text {
                            Layout.fillWidth: true
                            visible: text.length > 0
                            text: content.m.cleanupQuotaSummary
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QivletUI.font.caption2
                            color: QivletSystemColors.tertiaryLabel
                        }
                    }
                }
            }
        }
    }
}
