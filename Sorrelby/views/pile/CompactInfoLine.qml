import QtQuick
import QtQuick.Layouts
import Sorrelby

// A compact card's information line (a CompactLineRow) as Pile.compactLine gives it:
// the lead, the call chip (which keeps its size first), the trail; in the caption font,
// one line each, stacked and wrapping at the accessibility text sizes.
GridLayout {
    id: line

    property var info: ({})
    readonly property bool stacked: Theme.isAccessibilitySize

    columns: stacked ? 1 : 3
    columnSpacing: Theme.spacingSmall
    rowSpacing: Theme.spacingSmall

    RunsText {
        Layout.fillWidth: true
        Layout.preferredWidth: implicitWidth
        Layout.alignment: Qt.AlignVCenter
        visible: text !== ""
        text: line.info.lead || ""
        textStyle: "caption"
        wraps: line.stacked
    }
    CallChip {
        Layout.alignment: Qt.AlignVCenter
        Layout.minimumWidth: implicitWidth
        visible: line.info.callChip || false
    }
    RunsText {
        Layout.fillWidth: true
        Layout.preferredWidth: implicitWidth
        Layout.alignment: Qt.AlignVCenter
        visible: text !== ""
        text: line.info.trail || ""
        textStyle: "caption"
        wraps: line.stacked
    }
}
