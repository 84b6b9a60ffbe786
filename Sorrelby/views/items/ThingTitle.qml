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

    text: shown.text
    textFormat: shown.styled ? Text.StyledText : Text.PlainText
    font: Theme.font("body")
    color: Theme.label
    wrapMode: Text.Wrap

    HoverHandler { id: hover; enabled: title.shown.tooltip !== "" }
    ToolTip.visible: hover.hovered && shown.tooltip !== ""
    ToolTip.text: shown.tooltip

    Accessible.role: Accessible.StaticText
    Accessible.name: shown.accessibleName
}
