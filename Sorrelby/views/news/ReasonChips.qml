import QtQuick
import Sorrelby

// Why an article is shown, as one row of small capsules in list order. Nothing at all
// (and no room taken) without reasons; a row wider than its place is cut at its end,
// never wrapped.
Item {
    id: chips

    property var reasons: []

    visible: reasons.length > 0
    implicitWidth: row.implicitWidth
    implicitHeight: visible ? row.implicitHeight : 0
    clip: row.implicitWidth > width

    Row {
        id: row
        spacing: Theme.spacingSmall

        Repeater {
            model: chips.reasons

            Rectangle {
                required property string modelData
                implicitWidth: Math.ceil(reason.implicitWidth + 16)
                implicitHeight: Math.ceil(reason.implicitHeight + 6)
                width: implicitWidth
                height: implicitHeight
                radius: height / 2
                color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.1)

                StyledText {
                    id: reason
                    anchors.centerIn: parent
                    text: parent.modelData
                    textStyle: "caption"
                    weight: Font.Medium
                    color: Theme.petrol
                }
            }
        }
    }
}
