import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The bar that offers to show the user's calendars while access was never asked.
Rectangle {
    id: bar
    objectName: "accessBar"

    implicitHeight: row.implicitHeight + 16
    color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.09)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingWide
        anchors.rightMargin: Theme.spacingWide
        spacing: Theme.spacingLarge

        Symbol {
            name: "calendar.badge.plus"
            textStyle: "body"
            color: Theme.petrol
        }
        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("agenda.connectTitle")
            textStyle: "callout"
            weight: Font.Medium
            color: Theme.petrol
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
}
