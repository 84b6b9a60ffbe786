import QtQuick
import QtQuick.Layouts
import Sorrelby

// One section of a grouped settings form: an optional header, its rows in a rounded
// box, and an optional note under it (SectionNote).
ColumnLayout {
    id: section

    property string header: ""
    // A symbol before the header, and the header drawn as a note (callout, dimmed, as written).
    property string headerSymbol: ""
    property bool headerIsNote: false
    property string footer: ""
    property bool hasFooter: footer !== ""
    default property alias rows: box.data

    Layout.fillWidth: true
    spacing: Theme.spacingSmall

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.spacingTight
        Layout.bottomMargin: section.headerIsNote ? 6 : 0
        visible: section.header !== ""
        spacing: Theme.spacingSmall

        Symbol {
            Layout.alignment: Qt.AlignTop
            visible: section.headerSymbol !== ""
            name: section.headerSymbol
            textStyle: "callout"
            color: Theme.secondaryLabel
        }
        StyledText {
            Layout.fillWidth: true
            text: section.header
            textStyle: section.headerIsNote ? "callout" : "subheadline"
            weight: section.headerIsNote ? -1 : Font.DemiBold
            color: section.headerIsNote ? Theme.secondaryLabel : Theme.label
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight + 2 * box.anchors.margins
        radius: Theme.radiusRegular
        color: Theme.controlBackground
        border.width: Theme.strokeHairline
        border.color: Theme.separator

        ColumnLayout {
            id: box
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spacingLarge
            spacing: Theme.spacingRelaxed
        }
    }

    SectionNote {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.spacingTight
        Layout.rightMargin: Theme.spacingTight
        visible: section.hasFooter
        text: section.footer
    }
}
