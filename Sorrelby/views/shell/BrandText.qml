import QtQuick
import Sorrelby

// A text that may name the sister product: its first "Fennlight" is a link to the
// product's page, opened in the browser, with the pointing hand over it. The rest
// shows as typed.
Text {
    id: brandText

    // The plain text shown.
    property string plainText
    property string textStyle: "body"

    text: Brand.link(plainText)
    textFormat: Text.RichText
    wrapMode: Text.WordWrap
    font: Theme.font(textStyle)
    color: Theme.label
    linkColor: Theme.petrol
    onLinkActivated: (link) => Brand.open(link)

    Accessible.role: Accessible.StaticText
    Accessible.name: plainText

    HoverHandler {
        cursorShape: brandText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
