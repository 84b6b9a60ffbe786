import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One calendar account of the read-calendars tab: a switch that hides or shows the
// whole account, titled by its name and description, then its calendars' boxes.
ColumnLayout {
    id: row

    // A ReadCalendarsAccountRow.
    property var account: ({})
    property ReadCalendarsSettings settings

    objectName: "account." + (account.id || "")
    Layout.fillWidth: true
    Layout.topMargin: Theme.spacingHairline
    Layout.bottomMargin: Theme.spacingHairline
    spacing: Theme.spacingSmall

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingNormal

        Symbol {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.spacingHairline
            name: row.account.symbol || ""
            color: Theme.secondaryLabel
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            StyledText {
                Layout.fillWidth: true
                text: row.account.name || ""
                weight: Font.Medium
                wrapMode: Text.WordWrap
            }
            StyledText {
                Layout.fillWidth: true
                text: row.account.help || ""
                textStyle: "callout"
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }
        StyledSwitch {
            id: toggle
            objectName: "switch"
            Layout.alignment: Qt.AlignTop
            checked: row.account.shown === true
            Accessible.name: row.account.name || ""
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: Texts.plain("settings.readCalendarsAccountHint")
            onToggled: row.settings.setAccountShown(row.account.id, checked)
        }
    }

    FlowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.spacingPage
        spacing: Theme.spacingInset

        Repeater {
            model: row.account.calendars || []
            CalendarBox {
                required property var modelData
                calendar: modelData
                settings: row.settings
            }
        }
    }
}
