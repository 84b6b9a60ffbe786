import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The read-calendars tab: which calendar accounts and calendars the agenda reads, one
// switch per account and one checkbox per calendar; the main calendar is marked.
SettingsForm {
    id: tab

    readonly property ReadCalendarsSettings settings: ReadCalendarsSettings { model: AppModel }

    preferredHeight: 560

    SettingsSection {
        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("settings.readCalendarsIntro")
            wrapMode: Text.WordWrap
        }
    }

    SettingsSection {
        footer: Texts.plain("settings.readCalendarsHelp")

        Repeater {
            model: tab.settings.access === "granted" ? tab.settings.accounts : []
            AccountRow {
                required property var modelData
                account: modelData
                settings: tab.settings
            }
        }

        // Allowed, but no calendar folder found: where they are looked for.
        StyledText {
            objectName: "noCalendars"
            Layout.fillWidth: true
            visible: tab.settings.noCalendarsText !== ""
            text: tab.settings.noCalendarsText
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        StyledText {
            Layout.fillWidth: true
            visible: tab.settings.access !== "granted"
            text: Texts.plain(tab.settings.access === "denied" ? "agenda.denied" : "agenda.connectTitle")
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }
}
