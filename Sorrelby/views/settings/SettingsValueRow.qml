import QtQuick
import QtQuick.Layouts
import Sorrelby

// A labelled row of a settings form whose value is a text or any item put in it.
RowLayout {
    id: row

    property string label
    property string value: ""
    default property alias trailing: holder.data

    Layout.fillWidth: true
    spacing: 12

    StyledText {
        Layout.fillWidth: true
        text: row.label
        wrapMode: Text.WordWrap
    }

    StyledText {
        visible: row.value !== ""
        text: row.value
        color: Theme.secondaryLabel
    }

    Row {
        id: holder
    }
}
