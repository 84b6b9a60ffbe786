import QtQuick
import Sorrelby

// A short handwritten remark in coralText, with an arrow pointing at what it is
// about: before the text (Left, UpLeading, the latter pointing up) or after it
// (DownTrailing); NoArrow for none. The text wraps and is never cut.
Item {
    id: note

    enum Arrow { NoArrow, Left, DownTrailing, UpLeading }

    property string text
    // A MarginNote.Arrow.
    property int arrow: MarginNote.NoArrow
    // The arrow's frame width, growing with the text size like body text.
    property real arrowWidth: Theme.scaled(30)

    readonly property bool arrowBefore: arrow === MarginNote.Left || arrow === MarginNote.UpLeading
    readonly property bool arrowAfter: arrow === MarginNote.DownTrailing
    readonly property real gap: 4
    readonly property real arrowSpace: (arrowBefore || arrowAfter) ? arrowWidth + gap : 0

    implicitWidth: arrowSpace + naturalWidth
    // The remark's width on one line; the wrapped text's own implicit width follows its
    // width, which would loop.
    readonly property real naturalWidth: Math.ceil(natural.advanceWidth)
    implicitHeight: Math.max(remark.height, arrowBefore || arrowAfter ? shape.height : 0)

    NoteArrow {
        id: shape
        visible: note.arrowBefore || note.arrowAfter
        width: note.arrowWidth
        height: note.arrowWidth * 0.75
        x: note.arrowAfter ? remark.x + remark.width + note.gap : 0
        anchors.verticalCenter: parent.verticalCenter
        transform: Scale {
            origin.x: shape.width / 2
            origin.y: shape.height / 2
            xScale: note.arrow === MarginNote.DownTrailing ? -1 : 1
            yScale: note.arrow === MarginNote.UpLeading ? -1 : 1
        }
    }

    TextMetrics {
        id: natural
        font: remark.font
        text: remark.text
    }

    Text {
        id: remark
        x: note.arrowBefore ? note.arrowSpace : 0
        width: Math.min(note.naturalWidth, Math.max(0, note.width - note.arrowSpace))
        anchors.verticalCenter: parent.verticalCenter
        text: note.text + " "
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: Theme.handFont(20, "body")
        color: Theme.coralText
        Accessible.role: Accessible.StaticText
        Accessible.name: note.text
    }
}
