import QtQuick
import Sorrelby

// A note across the pile: centred, secondary, with 40 points of air above and below.
Item {
    property alias text: note.text

    implicitWidth: note.implicitWidth
    implicitHeight: note.implicitHeight + 80

    StyledText {
        id: note
        y: 40
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }
}
