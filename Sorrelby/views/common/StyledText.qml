import QtQuick
import Sorrelby

// A text in one of the program's text styles. Always plain text: what it shows is
// never read as markup.
Text {
    // A text style: "largeTitle", "title1" ... "caption2".
    property string textStyle: "body"
    // A Font.Weight; below 0, the style's own.
    property int weight: -1
    // The text size at which it stops growing ("accessibility2"); empty: it always grows.
    property string capAt: ""

    font: Theme.font(textStyle, weight, capAt)
    color: Theme.label
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
