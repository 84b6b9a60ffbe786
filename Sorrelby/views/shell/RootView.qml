import QtQuick
import QtQuick.Controls
import Sorrelby

// The main window's content over the model: the split layout of the screens, the
// sheets the model asks for, the settings window (shown, raised and activated each
// time the model asks for it, the request then cleared) and the about dialog the
// menu asks for. Every control inside takes petrol as its accent.
Item {
    id: root

    palette.highlight: Theme.petrol
    palette.link: Theme.petrol

    // The settings window and the about dialog, for the shell and the tests.
    readonly property alias settingsWindow: settingsWindow
    readonly property alias aboutDialog: aboutDialog

    SplitLayout {
        objectName: "splitLayout"
        anchors.fill: parent
    }

    SheetHost {
        id: sheets
        objectName: "sheetHost"
        anchors.fill: parent
    }

    SettingsWindow { id: settingsWindow }

    AboutDialog { id: aboutDialog }

    function followSettingsRequest() {
        if (!SettingsNavigation || !SettingsNavigation.isRequested)
            return
        SettingsNavigation.isRequested = false
        settingsWindow.present()
    }

    Connections {
        target: SettingsNavigation
        function onIsRequestedChanged() { root.followSettingsRequest() }
    }

    Connections {
        target: Shell ? Shell.commands : null
        ignoreUnknownSignals: true
        function onAboutRequested() { aboutDialog.present() }
    }

    Component.onCompleted: followSettingsRequest()
}
