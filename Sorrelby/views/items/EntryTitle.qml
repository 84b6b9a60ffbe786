import QtQuick
import Sorrelby

// A thing's title and, beside it, a coral chip naming for whom it is done: a contact,
// a group, or the user ("add.forMe") when `namesUser`; no chip otherwise. Given less
// width than it wants, the title gives way and the chip keeps its size: the title
// wraps between words, or, `oneLine`, ends in an ellipsis.
AccessibleRow {
    id: entry

    property string trackerId
    property bool namesUser: false
    // The title's font, as a caller would set it on a ThingTitle.
    property font font: Theme.font("body")
    property bool oneLine: false
    readonly property string chip: Items.entryChip(trackerId, namesUser)

    alignment: Qt.AlignVCenter
    spacing: Theme.spacingSmall
    flexible: title

    ThingTitle {
        id: title
        trackerId: entry.trackerId
        font: entry.font
        maximumLineCount: entry.oneLine ? 1 : 2147483647
        wrapMode: entry.oneLine ? Text.NoWrap : Text.WordWrap
        elide: entry.oneLine ? Text.ElideRight : Text.ElideNone
    }

    Rectangle {
        visible: entry.chip !== ""
        implicitWidth: name.implicitWidth + 12
        implicitHeight: name.implicitHeight + 2
        radius: height / 2
        color: Qt.rgba(Theme.coral.r, Theme.coral.g, Theme.coral.b, 0.15)

        StyledText {
            id: name
            anchors.centerIn: parent
            text: entry.chip
            textStyle: "caption"
            color: Theme.coralText
        }
    }
}
