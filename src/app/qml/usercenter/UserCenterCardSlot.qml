import QtQuick
import QtQuick.Layouts

// The place of an account card whose content is not in the application yet: the
// card's frame stays, empty.
Item {
    // The account page's model (QivletUserCenterContentModel), as every card gets it.
    property QtObject page: null

    Layout.fillWidth: true
    implicitHeight: 44
}
