import QtQuick
import QivletConfigUI

// The stand-in of a pane whose feature is not in the application yet: its title, nothing more.
QivletWrappedSettingsPane {
}
