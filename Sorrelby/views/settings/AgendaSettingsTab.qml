import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The agenda tab: the main agenda (the calendar that receives the program's own
// events, or its own agenda), where those events go, calendar access, and the week
// hours. An alert tells when booked appointments move with a new main agenda.
SettingsForm {
    id: tab

    readonly property AgendaSettings settings: AgendaSettings { model: AppModel }
    readonly property bool granted: settings.access === AgendaSettings.Granted

    function showAlert() {
        if (settings.alertShown && !alert.opened)
            alert.open()
        else if (!settings.alertShown && alert.opened)
            alert.close()
    }

    preferredHeight: 560
    Component.onCompleted: showAlert()

    Connections {
        target: tab.settings
        function onChanged() { tab.showAlert() }
    }

    SettingsSection {
        header: Texts.plain("settings.mainAgenda")
        footer: tab.settings.footer

        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("settings.mainAgendaIntro")
            wrapMode: Text.WordWrap
        }

        SettingsPicker {
            objectName: "mainAgenda"
            visible: tab.granted
            label: Texts.plain("settings.mainAgendaPicker")
            rows: tab.settings.options
            value: tab.settings.choice
            onPicked: function(value) { tab.settings.chooseValue(value) }
        }

        SettingsValueRow {
            visible: !tab.granted
            label: Texts.plain("settings.mainAgendaPicker")
            value: Texts.plain("settings.mainAgendaSorrelby")
        }

        SettingsValueRow {
            objectName: "connect"
            visible: tab.settings.access === AgendaSettings.NotDetermined
            label: Texts.plain("agenda.connectTitle")

            StyledButton {
                text: Texts.plain("agenda.connectButton")
                highlighted: true
                Accessible.name: text
                onClicked: tab.settings.connect()
            }
        }

        StyledText {
            Layout.fillWidth: true
            visible: tab.settings.access === AgendaSettings.Denied
            text: Texts.plain("agenda.denied")
            wrapMode: Text.WordWrap
        }

        StyledText {
            objectName: "defaultHelp"
            Layout.fillWidth: true
            visible: text !== ""
            text: tab.settings.defaultHelp
            textStyle: "callout"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }

        Row {
            objectName: "place"
            spacing: Theme.spacingSmall
            Accessible.role: Accessible.StaticText
            Accessible.name: tab.settings.placeLabel

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: tab.settings.placeSymbol
                color: Theme.secondaryLabel
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: tab.settings.placeLabel
                color: Theme.secondaryLabel
                Accessible.ignored: true
            }
        }
    }

    SettingsSection {
        header: Texts.plain("settings.weekHours")
        footer: Texts.plain("settings.weekHoursHelp")

        SettingsPicker {
            objectName: "dayStart"
            label: Texts.plain("settings.dayStart")
            rows: tab.settings.startOptions
            value: String(tab.settings.startHour)
            onPicked: function(value) { tab.settings.setStart(Number(value)) }
        }
        SettingsPicker {
            objectName: "dayEnd"
            label: Texts.plain("settings.dayEnd")
            rows: tab.settings.endOptions
            value: String(tab.settings.endHour)
            onPicked: function(value) { tab.settings.setEnd(Number(value)) }
        }
    }

    Alert {
        id: alert
        objectName: "agendaChangeAlert"
        title: Texts.plain("settings.mainAgendaChangedTitle")
        message: tab.settings.alertMessage
        buttons: [{ text: Texts.plain("action.close"), role: "cancel" }]
        onClosed: tab.settings.closeAlert()
    }
}
