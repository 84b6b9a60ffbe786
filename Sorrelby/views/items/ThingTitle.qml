import QtQuick
import QtQuick.Controls
import Sorrelby

// A thing's title as every screen shows it: the title alone, or, for a thing that
// happens once, the title followed inline by the once mark, with "rhythm.once" as its
// tooltip. The caller sets the font; the mark keeps its own size.
Text {
    id: title

    property string trackerId
    readonly property var shown: Items.thingTitle(trackerId, Theme.isDark, Theme.textSize)

    // The width a word may take before it is elided (a word is never cut in two); 0: any.
    property real wordWidth: 0

    text: shown.styled || wordWidth <= 0 ? shown.text : Texts.fittingWords(shown.text, font, wordWidth)
    textFormat: shown.styled ? Text.StyledText : Text.PlainText
    font: Theme.font("body")
    color: Theme.label
    wrapMode: Text.WordWrap

    HoverHandler { id: hover; enabled: title.shown.tooltip !== "" }
    ToolTip.visible: hover.hovered && shown.tooltip !== ""
    ToolTip.text: shown.tooltip

    Accessible.role: Accessible.StaticText
    Accessible.name: shown.accessibleName
}
