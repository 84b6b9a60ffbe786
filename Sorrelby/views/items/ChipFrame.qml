import QtQuick
import Sorrelby

// A chip: an icon (its one child) and a text, caption semibold, padded 7 and 2 on a
// tinted capsule. At the accessibility text sizes the capsule becomes a rectangle of
// radius 8 that a narrower parent narrows, its text wrapping.
Rectangle {
    id: frame

    property color tint
    property string text
    property color textColor: Theme.label
    default property alias icon: holder.data

    readonly property bool narrows: Theme.isAccessibilitySize
    readonly property Item iconItem: holder.children.length > 0 ? holder.children[0] : null
    readonly property real gap: Math.round(Theme.scaled(4))

    implicitWidth: Math.ceil(14 + holder.width + gap + title.implicitWidth)
    implicitHeight: Math.ceil(4 + Math.max(holder.height, title.height))
    width: narrows && parent ? Math.min(implicitWidth, parent.width) : implicitWidth
    height: implicitHeight
    radius: narrows ? 8 : height / 2
    color: tint

    Item {
        id: holder
        x: 7
        width: frame.iconItem ? frame.iconItem.width : 0
        height: frame.iconItem ? frame.iconItem.height : 0
        anchors.verticalCenter: parent.verticalCenter
    }

    StyledText {
        id: title
        x: holder.x + holder.width + frame.gap
        width: Math.max(1, frame.width - x - 7)
        anchors.verticalCenter: parent.verticalCenter
        text: frame.text
        color: frame.textColor
        textStyle: "caption"
        weight: Font.DemiBold
        wrapMode: frame.narrows ? Text.WordWrap : Text.NoWrap
        Accessible.ignored: true
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
