import QtQuick
import QtQuick.Layouts
import Sorrelby

// What a screen or a list shows when it has nothing to show: a large symbol, a title
// and a line or two that say why or what to do.
Item {
    id: unavailable

    property string symbol
    property string title
    property string description

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(unavailable.width > 0 ? unavailable.width : implicitWidth, Math.round(Theme.scaled(380)))
        spacing: Math.round(Theme.scaled(Theme.spacingSmall))

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: Math.round(Theme.scaled(Theme.spacingSmall))
            visible: unavailable.symbol !== ""
            name: unavailable.symbol
            points: 40
            color: Theme.tertiaryLabel
        }
        StyledText {
            Layout.fillWidth: true
            text: unavailable.title
            textStyle: "title3"
            weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
        StyledText {
            Layout.fillWidth: true
            visible: text !== ""
            text: unavailable.description
            textStyle: "callout"
            color: Theme.secondaryLabel
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
