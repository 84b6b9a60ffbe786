import QtQuick
import QtQuick.Layouts
import Sorrelby

// One thing in a compact block: its category symbol on a pale petrol disc, its title
// with for whom it is, and the line that tells where it stands (after its rhythm, for
// a thing that comes back). The status comes as rich text from C++, words escaped.
RowLayout {
    id: line

    property string trackerId
    property string category
    property string categoryName
    property string symbol
    property string status
    property string statusText
    property bool namesUser: false

    spacing: Theme.spacingLarge

    Item {
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: Math.round(Theme.scaled(28))
        implicitHeight: implicitWidth
        Accessible.role: Accessible.Graphic
        Accessible.name: line.categoryName

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.1)
        }
        Symbol {
            anchors.centerIn: parent
            name: line.symbol
            color: Theme.petrol
            textStyle: "callout"
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: Theme.spacingHairline

        EntryTitle {
            Layout.fillWidth: true
            trackerId: line.trackerId
            namesUser: line.namesUser
            font: Theme.font("body", Font.Medium)
        }
        RunsText {
            Layout.fillWidth: true
            visible: text !== ""
            text: line.status
            textStyle: "callout"
            color: Theme.secondaryLabel
            Accessible.name: line.statusText
        }
    }
}
