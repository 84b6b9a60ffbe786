import QtQuick
import QtQuick.Controls
import Sorrelby

// The mark laid over an answer's icon while that answer is still the assistant's
// guess, with "add.assistGuess" as its tooltip and accessible name. Its size and place
// are its host's.
Symbol {
    id: badge

    name: "exclamationmark.triangle.fill"
    color: Theme.coral
    accessibleName: Texts.plain("add.assistGuess")

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: Texts.plain("add.assistGuess")
}
