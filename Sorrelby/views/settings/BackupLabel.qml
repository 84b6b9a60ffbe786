import QtQuick
import QtQuick.Layouts
import Sorrelby

// A symbol and a sentence of the backup tab that wraps as it needs and is never cut
// short; a warning is drawn in the warning colour.
RowLayout {
    id: label

    property string symbol
    property string text
    property bool warning: false
    property color color: warning ? Theme.coralText : Theme.secondaryLabel
    property string textStyle: "body"

    spacing: Theme.spacingNormal
    visible: text !== ""

    Symbol {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 1
        name: label.symbol
        color: label.color
        textStyle: label.textStyle
    }
    StyledText {
        Layout.fillWidth: true
        text: label.text
        textStyle: label.textStyle
        color: label.warning ? Theme.coralText : Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }
}
