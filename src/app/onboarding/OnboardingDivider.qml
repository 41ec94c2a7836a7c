import QtQuick
import QivletConfigUI

// The onboarding's hairline between its bars and columns, at 45 % opacity.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: QivletSystemColors.separator
    opacity: 0.45
}
