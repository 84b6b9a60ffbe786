import QtQuick
import QtQuick.Layouts
import Sorrelby

// A strip of the news screen: a symbol, a sentence that wraps as it needs, and its
// buttons (the strip's children) at the trailing end, in a rounded box.
Rectangle {
    id: strip

    property string icon
    property string text
    default property alias buttons: buttonRow.data

    implicitHeight: Math.ceil(row.implicitHeight + 2 * Theme.spacingGroup)
    implicitWidth: Math.ceil(row.implicitWidth + 2 * Theme.spacingGroup)
    radius: Theme.radiusPanel
    color: Theme.paper
    border.width: Theme.strokeHairline
    border.color: Theme.creamDeep

    RowLayout {
        id: row
        x: Theme.spacingGroup
        y: Theme.spacingGroup
        width: strip.width - 2 * Theme.spacingGroup
        spacing: Theme.spacingInset

        Symbol {
            name: strip.icon
            textStyle: "title1"
            color: Theme.petrol
        }
        StyledText {
            objectName: "sentence"
            Layout.fillWidth: true
            text: strip.text
            textStyle: "headline"
            wrapMode: Text.WordWrap
        }
        Row {
            id: buttonRow
            Layout.alignment: Qt.AlignVCenter
            spacing: Theme.spacingRelaxed
        }
    }
}
