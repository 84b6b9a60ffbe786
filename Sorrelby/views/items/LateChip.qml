import QtQuick
import Sorrelby

// "Late since 4 Mar" in coral, with a clock on a small paper disc.
ChipFrame {
    // The day from which the thing is late, "YYYY-MM-DD".
    property string since

    tint: Qt.rgba(Theme.coral.r, Theme.coral.g, Theme.coral.b, 0.12)
    text: Items.lateChipText(since)
    textColor: Theme.coralText

    Item {
        width: clock.width + 3
        height: clock.height + 3

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.paper
        }
        Symbol {
            id: clock
            anchors.centerIn: parent
            name: "clock.fill"
            color: Theme.coral
            textStyle: "caption"
        }
    }
}
