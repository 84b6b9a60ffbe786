import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The general tab: the language the program runs in from its next start, the
// software updates, the assistant's model server, and the daily presence report. The language choice is read again
// each time the tab comes on screen.
SettingsForm {
    id: tab

    // The program's software-update wrapper, given by the settings window.
    property var updater: null
    readonly property GeneralSettings settings: GeneralSettings {
        model: AppModel
        shell: Shell
        updater: tab.updater
    }

    preferredHeight: 540
    onVisibleChanged: if (visible) settings.reload()

    SettingsSection {
        footer: Texts.plain("general.languageHelp")

        SettingsPicker {
            objectName: "language"
            label: Texts.plain("general.language")
            rows: tab.settings.entries
            value: tab.settings.chosen
            onPicked: function(code) { tab.settings.pick(code) }
        }

        RowLayout {
            objectName: "nextLaunch"
            Layout.fillWidth: true
            visible: tab.settings.showsNextLaunch
            spacing: Theme.spacingLarge

            StyledText {
                Layout.fillWidth: true
                text: Texts.plain(tab.settings.relaunchFailed ? "general.languageRelaunchFailed"
                                                              : "general.languageNextLaunch")
                color: tab.settings.relaunchFailed ? Theme.coralText : Theme.secondaryLabel
                wrapMode: Text.WordWrap
            }
            StyledButton {
                text: Texts.plain("general.languageRelaunch")
                Accessible.name: text
                onClicked: tab.settings.relaunch()
            }
        }
    }

    SettingsSection {
        header: Texts.plain("general.updates")
        footer: tab.settings.updatesAvailable ? Texts.plain("general.updatesHelp") : ""

        SettingsSwitch {
            visible: tab.settings.updatesAvailable
            label: Texts.plain("general.updatesCheck")
            checked: tab.settings.automaticallyChecks
            onToggled: function(on) { tab.settings.automaticallyChecks = on }
        }
        SettingsSwitch {
            visible: tab.settings.updatesAvailable
            enabled: tab.settings.downloadEnabled
            label: Texts.plain("general.updatesDownload")
            checked: tab.settings.automaticallyDownloads
            onToggled: function(on) { tab.settings.automaticallyDownloads = on }
        }
        StyledText {
            objectName: "updatesSystem"
            Layout.fillWidth: true
            visible: !tab.settings.updatesAvailable
            text: Texts.plain("general.updatesSystem")
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }

    AssistantSection {}

    SettingsSection {
        footer: Texts.plain("settings.presenceHelp")

        SettingsSwitch {
            label: Texts.plain("settings.presence")
            checked: tab.settings.presenceEnabled
            onToggled: function(on) { tab.settings.presenceEnabled = on }
        }
    }
}
