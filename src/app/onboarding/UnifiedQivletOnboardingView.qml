import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The first-run onboarding laid over the main window: the stepper and Skip on top,
// the step's panel and the guide in a scrolling body (stacked below 980 wide, two
// columns from there), Back and the primary button at the bottom. The steps and
// every way between them live in the model; the content model gives it the
// permissions and the actions and hears its finish.
Rectangle {
    id: view
    objectName: "unifiedOnboardingView"

    // The main window's content model (ContentViewModel); absent, nothing is asked of anyone.
    property ContentViewModel content: null
    readonly property alias model: frame
    readonly property bool compact: frame.isCompact(width)

    color: QivletSystemColors.textBackground

    UnifiedQivletOnboardingViewModel {
        id: frame
        content: view.content
    }

    Component.onCompleted: frame.resumeProgressIfReady()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Top bar: the stepper centred, Skip at the right edge.
        Rectangle {
            objectName: "onboardingTopBar"
            Layout.fillWidth: true
            implicitHeight: stepper.implicitHeight + 24
            color: QivletSystemColors.textBackground

            Row {
                id: stepper
                objectName: "onboardingStepper"
                anchors.centerIn: parent
                spacing: 12

                Repeater {
                    model: frame.stepLabels
                    delegate: Row {
                        id: stepItem
                        required property int index
                        required property string modelData
                        readonly property bool current: frame.step === index
                        spacing: 12

                        AbstractButton {
                            objectName: "onboardingStepTab_" + stepItem.index
                            // A click leaves the focus where it is (the try-input box keeps
                            // it when its own step's tab is clicked); Tab still reaches it.
                            focusPolicy: Qt.TabFocus
                            width: 78
                            height: 34
                            text: stepItem.modelData
                            contentItem: Text {
                                text: stepItem.modelData
                                textFormat: Text.PlainText
                                font: QivletUI.systemFont(15, stepItem.current ? Font.DemiBold : Font.Medium)
                                color: stepItem.current ? QivletSystemColors.label : QivletSystemColors.secondaryLabel
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            background: Item {
                                Rectangle {
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.bottom: parent.bottom
                                    height: 2
                                    color: QivletSystemColors.label
                                    opacity: stepItem.current ? 1 : 0
                                    Behavior on opacity { SpringAnimation { spring: 5.16; damping: 0.46; epsilon: 0.005 } }
                                }
                            }
                            onClicked: frame.moveToStep(stepItem.index)
                        }

                        QivletSymbol {
                            visible: stepItem.index < frame.stepLabels.length - 1
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 11
                            font.weight: Font.DemiBold
                            color: QivletSystemColors.tertiaryLabel
                        }
                    }
                }
            }

            AbstractButton {
                objectName: "onboardingSkipButton"
                anchors.right: parent.right
                anchors.rightMargin: 22
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: skipLabel.implicitWidth
                implicitHeight: 34
                text: frame.skipTitle
                contentItem: Text {
                    id: skipLabel
                    text: frame.skipTitle
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(13)
                    color: QivletSystemColors.secondaryLabel
                    verticalAlignment: Text.AlignVCenter
                }
                background: null
                onClicked: frame.finish()
            }
        }

        OnboardingDivider { Layout.fillWidth: true }

        ScrollView {
            id: body
            objectName: "onboardingBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            contentHeight: bodyLoader.item ? bodyLoader.item.height : 0
            ScrollBar.vertical.policy: ScrollBar.AsNeeded
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            Loader {
                id: bodyLoader
                width: body.availableWidth
                // Built once the view has its width: a view made before its window lays
                // it out would build the narrow body first, then the wide one.
                sourceComponent: view.width > 0 ? (view.compact ? compactBody : wideBody) : null
            }
        }

        OnboardingDivider { Layout.fillWidth: true }

        // Bottom bar: Back and the primary button, centred.
        Rectangle {
            objectName: "onboardingBottomBar"
            Layout.fillWidth: true
            implicitHeight: navigation.implicitHeight + 32
            color: QivletSystemColors.textBackground

            Row {
                id: navigation
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 12
                spacing: frame.showsBack ? 8 : 0

                OnboardingTextButton {
                    objectName: "onboardingBackButton"
                    visible: frame.showsBack
                    text: frame.backTitle
                    onClicked: frame.back()
                }
                OnboardingPrimaryButton {
                    objectName: "onboardingPrimaryButton"
                    text: frame.primaryTitle
                    onClicked: frame.goForward()
                }
            }
        }
    }

    // The current step's panel over a spacer, built anew when another panel shows
    // (the two permission steps share one). The first step's is at hand; the later
    // steps' are read by their address when they first show.
    Component {
        id: mainPanel
        ColumnLayout {
            spacing: 0
            Loader {
                id: stepPanel
                objectName: "stepPanelLoader"
                Layout.fillWidth: true
                readonly property string file: {
                    switch (frame.step) {
                    case 1:
                    case 2: return Qt.resolvedUrl("OnboardingPermissionsPanel.qml")
                    case 3: return Qt.resolvedUrl("OnboardingTryInputPanel.qml")
                    default: return ""
                    }
                }
                function showPanel() {
                    if (stepPanel.file === "")
                        stepPanel.sourceComponent = welcomePanel
                    else
                        stepPanel.setSource(stepPanel.file, { frame: view.model })
                }
                onFileChanged: showPanel()
                Component.onCompleted: showPanel()
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: guideColumn
        ColumnLayout {
            spacing: 22
            OnboardingGuidePanel {
                Layout.fillWidth: true
                frame: view.model
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: welcomePanel
        OnboardingWelcomePanel { frame: view.model }
    }

    Component {
        id: compactBody
        ColumnLayout {
            objectName: "onboardingCompactBody"
            spacing: 24
            Loader {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                sourceComponent: mainPanel
            }
            Loader {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 36
                sourceComponent: guideColumn
            }
        }
    }

    Component {
        id: wideBody
        RowLayout {
            objectName: "onboardingWideBody"
            spacing: 0
            height: Math.max(implicitHeight, frame.panelHeight(view.height))

            Rectangle {
                objectName: "onboardingMainColumn"
                Layout.preferredWidth: frame.mainColumnWidth(view.width)
                Layout.fillHeight: true
                implicitHeight: mainLoader.implicitHeight + 68
                color: QivletSystemColors.textBackground
                Loader {
                    id: mainLoader
                    anchors.fill: parent
                    anchors.leftMargin: 48
                    anchors.rightMargin: 48
                    anchors.topMargin: 34
                    anchors.bottomMargin: 34
                    sourceComponent: mainPanel
                }
            }
            OnboardingDivider {
                vertical: true
                Layout.fillHeight: true
            }
            Rectangle {
                objectName: "onboardingGuideColumn"
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: guideLoader.implicitHeight + 68
                color: QivletSystemColors.windowBackground
                Loader {
                    id: guideLoader
                    anchors.fill: parent
                    anchors.leftMargin: 46
                    anchors.rightMargin: 46
                    anchors.topMargin: 34
                    anchors.bottomMargin: 34
                    sourceComponent: guideColumn
                }
            }
        }
    }
}
