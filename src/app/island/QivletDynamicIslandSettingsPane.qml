import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The island tab: one page at a time, the one of the route the settings root keeps.
// The root page is the section picker over the selected section's pane; the others
// are the component library, the key pad and pet pages and three preview pages.
// A page never sets the route itself: it asks with navigate(route) or back(), the
// root writes the route and hands it back. Each route has its one page component
// below; the rules, where back leads included, live in the model.
Rectangle {
    id: pane

    // The application's island state (NimboBarState), handed to the pages.
    property QtObject islandState: null
    property string brandName
    // The route's raw value, as the settings root keeps it.
    property string route: "root"
    // The route the settings root should show next.
    signal routeSelected(string route)

    readonly property alias model: rules

    // A page's link to another route (its raw value).
    function navigate(route) { rules.open(route) }
    // A page's back action.
    function back() { rules.back() }

    color: QivletSettingsTheme.contentBackground

    QivletDynamicIslandSettingsPaneModel {
        id: rules
        route: pane.route
        onRouteRequested: route => pane.routeSelected(route)
    }

    // The page of each route and the pane of each section of the root page.
    readonly property var pages: ({
        root: rootPage,
        componentLibrary: componentLibraryPage,
        keyPadSettings: keyPadSettingsPage,
        oledPetSettings: oledPetSettingsPage,
        agentSessions: agentSessionsPage,
        display: displayPage,
        sound: soundPage
    })
    readonly property var sectionPanes: ({
        notchConfig: notchConfigPane,
        islandConfig: islandConfigPane,
        general: generalPane
    })

    // A new route replaces the whole page.
    Loader {
        objectName: "islandPageLoader"
        anchors.fill: parent
        sourceComponent: pane.pages[rules.route]
    }

    Component {
        id: rootPage
        Item {
            objectName: "islandRootPage"

            Flickable {
                id: rootScroll
                anchors.fill: parent
                contentWidth: width
                contentHeight: rootContent.implicitHeight + 48
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                ColumnLayout {
                    id: rootContent
                    x: 28
                    y: 20
                    width: rootScroll.width - 56
                    spacing: 20

                    // The tip about the segments stands under them in room of its own,
                    // over none of them and none of the section's controls.
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0

                        QivletDynamicIslandSectionPicker {
                            objectName: "islandSectionPicker"
                            Layout.fillWidth: true
                            segments: rules.segments
                            selection: rules.configSection
                            onPicked: section => rules.configSection = section
                        }
                        Item {
                            objectName: "islandFirstTipArea"
                            Layout.fillWidth: true
                            Layout.preferredHeight: islandFirstTip.bubbleSpace
                            clip: true

                            FeatureCoachTipAnchor {
                                id: islandFirstTip
                                objectName: "islandFirstTip"
                                tipId: "tip.island.first"
                                isActive: rules.isRootPage
                                // Under the two segments it names, the first ones.
                                alignment: Qt.AlignTop | Qt.AlignLeft
                                enablePrimaryAction: true
                            }
                        }
                    }

                    // Each showing of a section creates its pane afresh.
                    Loader {
                        objectName: "islandSectionLoader"
                        Layout.fillWidth: true
                        sourceComponent: pane.sectionPanes[rules.configSection]
                    }
                }
            }
        }
    }

    // The panes of the root page's sections.
    Component {
        id: notchConfigPane
        QivletIslandStatusConfigPane {
            islandState: pane.islandState
            brandName: pane.brandName
            onRouteRequested: route => pane.navigate(route)
        }
    }
    Component {
        id: islandConfigPane
        QivletIslandBehaviorConfigPane {
            islandState: pane.islandState
            brandName: pane.brandName
            onRouteRequested: route => pane.navigate(route)
        }
    }
    Component {
        id: generalPane
        QivletIslandGeneralConfigPane {
            soundSwitch: rules
            onRouteSelected: route => pane.navigate(route)
        }
    }

    // The sub-pages.
    Component {
        id: componentLibraryPage
        QivletIslandComponentLibraryPane {
            islandState: pane.islandState
            brandName: pane.brandName
            backAction: () => pane.back()
            onRouteRequested: route => pane.navigate(route)
        }
    }
    Component {
        id: keyPadSettingsPage
        QivletKeyPadSettingsPane { islandState: pane.islandState; brandName: pane.brandName; backAction: () => pane.back() }
    }
    Component {
        id: oledPetSettingsPage
        QivletOledPetSettingsPane { islandState: pane.islandState; brandName: pane.brandName; backAction: () => pane.back() }
    }
    Component {
        id: agentSessionsPage
        QivletDynamicIslandPreviewPage { paneModel: rules; brandName: pane.brandName }
    }
    Component {
        id: displayPage
        QivletDynamicIslandPreviewPage { paneModel: rules; brandName: pane.brandName }
    }
    Component {
        id: soundPage
        QivletDynamicIslandPreviewPage { paneModel: rules; brandName: pane.brandName }
    }
}
