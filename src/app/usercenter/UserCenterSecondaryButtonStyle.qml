import QtQuick
import QivletConfigUI

// The account page's neutral button: primary text, a divider-coloured border.
UserCenterOutlinedButton {
    labelColor: QivletSettingsTheme.primaryText
    borderColor: QivletSettingsTheme.divider
}
