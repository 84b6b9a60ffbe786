import QtQuick
import Sorrelby

// The action buttons of a thing, in a row when they fit, else one under the other.
// Done only asks for the confirmation (`confirmDone`); the others act on the model.
FirstThatFits {
    id: actions

    property string trackerId
    // Leaves out choose a day, book and already done (the card on a time grid).
    property bool drags: false
    // Read again at each change of the listing.
    property int revision: 0

    signal confirmDone()

    readonly property var buttons: revision >= 0 ? Pile.cardActions(trackerId, drags) : []

    function press(kind) {
        if (kind === "confirmDone")
            actions.confirmDone()
        else
            Pile.runCardAction(actions.trackerId, kind)
    }

    Row {
        spacing: 10
        Repeater {
            model: actions.buttons
            CardActionButton {
                required property var modelData
                text: modelData.title
                symbol: modelData.symbol
                prominent: modelData.prominent
                onClicked: actions.press(modelData.kind)
            }
        }
    }
    Column {
        spacing: 10
        Repeater {
            model: actions.buttons
            CardActionButton {
                required property var modelData
                text: modelData.title
                symbol: modelData.symbol
                prominent: modelData.prominent
                onClicked: actions.press(modelData.kind)
            }
        }
    }
}
