import QtQuick
import Sorrelby

// A section's title in the pile: upper-cased, caption semibold, secondary; 4 points
// above the first, 14 above the others, 6 in from the leading edge.
Item {
    property string title
    property bool isFirst: false

    implicitWidth: label.implicitWidth + 6
    implicitHeight: label.implicitHeight + (isFirst ? 4 : 14)

    StyledText {
        id: label
        x: 6
        y: parent.isFirst ? 4 : 14
        width: parent.width - 6
        text: parent.title.toLocaleUpperCase(Qt.locale(Texts.localeName()))
        textStyle: "caption"
        weight: Font.DemiBold
        color: Theme.secondaryLabel
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }
}
