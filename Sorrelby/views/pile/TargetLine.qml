import QtQuick
import Sorrelby

// Until when the thing is to be done: "calendar" and the text, coral once it is late.
Row {
    id: line

    property string text
    property bool late: false

    spacing: Theme.spacingSmall
    Symbol {
        id: icon
        name: "calendar"
        color: Theme.secondaryLabel
        textStyle: "callout"
        anchors.verticalCenter: parent.verticalCenter
    }
    StyledText {
        width: line.width > 0 ? Math.max(0, line.width - icon.width - line.spacing) : implicitWidth
        anchors.verticalCenter: parent.verticalCenter
        text: line.text
        textStyle: "callout"
        color: line.late ? Theme.coralText : Theme.label
        wrapMode: Text.WordWrap
    }
}
