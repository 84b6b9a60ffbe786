import QtQuick
import Sorrelby

// A line made of styled runs (words and inline symbols) as C++ wrote it: rich text
// whose words are already escaped. One line unless `wraps`.
Text {
    property string textStyle: "callout"
    property int weight: -1
    property bool wraps: false

    font: Theme.font(textStyle, weight)
    color: Theme.label
    textFormat: Text.RichText
    wrapMode: wraps ? Text.WordWrap : Text.NoWrap
    maximumLineCount: wraps ? 1000 : 1
    elide: wraps ? Text.ElideNone : Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text.replace(/<[^>]*>/g, "")
}
