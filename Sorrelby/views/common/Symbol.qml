import QtQuick
import Sorrelby

// A symbol of the program's icons, drawn in one colour at the size of a text style
// (or at `points`). Seen by accessibility only when it has an accessible name.
Image {
    id: symbol

    // The symbol's name, the icon file's without ".svg" ("clock.fill").
    property string name
    property color color: Theme.label
    property string textStyle: "body"
    // A size of its own, in points at the default text size; 0: the text style's.
    property real points: 0
    property string accessibleName: ""

    readonly property real side: Math.round(points > 0 ? Theme.scaled(points) : Theme.font(textStyle).pixelSize)

    width: side
    height: side
    sourceSize: Qt.size(side, side)
    fillMode: Image.PreserveAspectFit
    smooth: true
    source: name === "" ? "" : "image://icon/" + name + "?color=" + encodeURIComponent(color.toString())

    Accessible.role: Accessible.Graphic
    Accessible.name: accessibleName
    Accessible.ignored: accessibleName === ""
}
