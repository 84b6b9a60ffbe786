import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The read-calendars tab: which calendar accounts and calendars the agenda reads, one
// switch per account and one checkbox per calendar; the main calendar is marked. With
// no calendar listed, where calendar folders are read from and how to get one, with the
// button that shows them while access was never asked.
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
        footer: tab.settings.noCalendarsText === "" ? Texts.plain("settings.readCalendarsHelp") : ""

        Repeater {
            model: tab.settings.access === ReadCalendarsSettings.Granted ? tab.settings.accounts : []
            AccountRow {
                required property var modelData
                account: modelData
                settings: tab.settings
            }
        }

        // Never asked: the offer to show them, as the agenda makes it.
        RowLayout {
            objectName: "connect"
            Layout.fillWidth: true
            visible: tab.settings.access === ReadCalendarsSettings.NotDetermined
            spacing: Theme.spacingLarge
            StyledText {
                Layout.fillWidth: true
                text: Texts.plain("agenda.connectTitle")
                wrapMode: Text.WordWrap
            }
            StyledButton {
                objectName: "connectButton"
                highlighted: true
                text: Texts.plain("agenda.connectButton")
                Accessible.name: text
                onClicked: AppModel.requestCalendarAccess()
            }
        }
        StyledText {
            Layout.fillWidth: true
            visible: tab.settings.access === ReadCalendarsSettings.Denied
            text: Texts.plain("agenda.denied")
            wrapMode: Text.WordWrap
        }
        // No calendar listed: where calendar folders are looked for and how to get one.
        StyledText {
            objectName: "noCalendars"
            Layout.fillWidth: true
            visible: tab.settings.noCalendarsText !== ""
            text: tab.settings.noCalendarsText
            color: Theme.secondaryLabel
            // A folder path longer than the line breaks where it must.
            wrapMode: Text.Wrap
        }
    }
}
