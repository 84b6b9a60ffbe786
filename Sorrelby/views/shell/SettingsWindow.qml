import QtQuick
import QtQuick.Controls
import Sorrelby

// The settings window: a second window beside the main one, holding the settings view
// over the same model (so a change shows in the main window at once) and the updater.
// It opens at the model's settings tab, takes the size of the tab shown, and closing
// it (its button, Escape, Ctrl+W) only hides it.
ThemedWindow {
    id: settingsWindow

    objectName: "settingsWindow"
    title: Texts.plain("settings.windowTitle")
    visible: false
    width: view.implicitWidth
    height: view.implicitHeight
    minimumWidth: view.implicitWidth
    maximumWidth: view.implicitWidth
    palette.highlight: Theme.petrol

    // The navigation knows while the window is up: from `present` to its closing.
    onClosing: {
        if (SettingsNavigation)
            SettingsNavigation.isShown = false
    }

    // Brings the window up, in front and with the keyboard.
    function present() {
        if (SettingsNavigation)
            SettingsNavigation.isShown = true
        show()
        raise()
        requestActivate()
    }

    // Ctrl+W closes the window, as Escape does where no control takes it.
    Shortcut {
        sequences: [StandardKey.Close]
        onActivated: settingsWindow.close()
    }

    SettingsView {
        id: view
        objectName: "settingsView"
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: (event) => {
            event.accepted = true
            settingsWindow.close()
        }
        updater: Updaters.updater
        backupTab: Component {
            BackupSettingsTab { updaterAvailable: Updaters.updater !== null && Updaters.updater.isAvailable }
        }
    }
}
