import QtQuick
import QtQuick.Controls
import Sorrelby

// The once label: "rhythm.onceShort" in caption2 bold on a capsule of the category's
// colour; on a band (a surface already in that colour) the colours swap. Never wraps.
// With `describes`, it carries "rhythm.once" as tooltip and accessible name (the week
// agenda's live mark).
Rectangle {
    id: label

    property string category
    property bool onBand: false
    property bool describes: true

    readonly property color categoryColor: Items.categoryColor(category, Theme.isDark)

    implicitWidth: Math.ceil(caption.implicitWidth + 12)
    implicitHeight: Math.ceil(caption.implicitHeight + 2)
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: onBand ? Theme.onColor : categoryColor

    Text {
        id: caption
        anchors.centerIn: parent
        text: Texts.plain("rhythm.onceShort")
        textFormat: Text.PlainText
        font: Theme.font("caption2", Font.Bold)
        color: label.onBand ? label.categoryColor : Theme.onColor
    }

    HoverHandler { id: hover; enabled: label.describes }
    ToolTip.visible: describes && hover.hovered
    ToolTip.text: Texts.plain("rhythm.once")

    Accessible.role: Accessible.StaticText
    Accessible.name: describes ? Texts.plain("rhythm.once") : ""
    Accessible.ignored: !describes
}
