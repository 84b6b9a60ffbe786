import QtQuick
import QtQuick.Controls
import Sorrelby

// The main window's content over the model: the split layout of the screens, the
// sheets the model asks for, the settings window (shown, raised and activated each
// time the model asks for it, the request then cleared) and the about dialog the
// menu asks for. Every control inside takes petrol as its accent. The two windows
// are made the first time they are asked for, not with the screens: the book is
// shown sooner.
Item {
    id: root

    palette.highlight: Theme.petrol
    palette.link: Theme.petrol

    // The settings window and the about dialog, for the shell and the tests: null
    // until first asked for.
    readonly property alias settingsWindow: settingsSlot.item
    readonly property alias aboutDialog: aboutSlot.item

    SplitLayout {
        objectName: "splitLayout"
        anchors.fill: parent
    }

    SheetHost {
        id: sheets
        objectName: "sheetHost"
        anchors.fill: parent
    }

    Loader {
        id: settingsSlot
        active: false
        sourceComponent: SettingsWindow {}
    }

    Loader {
        id: aboutSlot
        active: false
        sourceComponent: AboutDialog {}
    }

    function followSettingsRequest() {
        if (!SettingsNavigation || !SettingsNavigation.isRequested)
            return
        SettingsNavigation.isRequested = false
        settingsSlot.active = true
        settingsSlot.item.present()
    }

    Connections {
        target: SettingsNavigation
        function onIsRequestedChanged() { root.followSettingsRequest() }
    }

    Connections {
        target: Shell ? Shell.commands : null
        ignoreUnknownSignals: true
        function onAboutRequested() {
            aboutSlot.active = true
            aboutSlot.item.present()
        }
    }

    Component.onCompleted: followSettingsRequest()
}
