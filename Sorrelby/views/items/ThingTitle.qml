import QtQuick
import QtQuick.Controls
import Sorrelby

// A thing's title as every screen shows it: the title alone, or, for a thing that
// happens once, the title followed inline by the once mark, with "rhythm.once" as its
// tooltip. The caller sets the font; the mark keeps its own size. On one line that
// ends in an ellipsis (`maximumLineCount` 1 and an `elide`), the mark is drawn apart,
// after the title's ellipsis: an inline picture is left out of the elided line's width.
Text {
    id: title

    property string trackerId
    readonly property var shown: Items.thingTitle(trackerId, Theme.isDark, Theme.textSize)

    // The width a word may take before it is elided (a word is never cut in two); 0: any.
    property real wordWidth: 0

    readonly property bool markApart: maximumLineCount === 1 && elide !== Text.ElideNone && shown.markSource !== ""

    text: markApart ? shown.plain
                    : shown.styled || wordWidth <= 0 ? shown.text : Texts.fittingWords(shown.text, font, wordWidth)
    textFormat: shown.styled && !markApart ? Text.StyledText : Text.PlainText
    rightPadding: markApart ? space.advanceWidth(" ") + shown.markWidth : 0
    font: Theme.font("body")
    color: Theme.label
    wrapMode: Text.WordWrap

    FontMetrics { id: space; font: title.font }
    Image {
        visible: title.markApart
        source: title.markApart ? title.shown.markSource : ""
        x: title.leftPadding + title.contentWidth + space.advanceWidth(" ")
        y: title.topPadding + Math.round((Math.min(title.contentHeight, space.height) - height) / 2)
        width: title.shown.markWidth
        height: title.shown.markHeight
    }

    HoverHandler { id: hover; enabled: title.shown.tooltip !== "" }
    ToolTip.visible: hover.hovered && shown.tooltip !== ""
    ToolTip.text: shown.tooltip

    Accessible.role: Accessible.StaticText
    Accessible.name: shown.accessibleName
}
