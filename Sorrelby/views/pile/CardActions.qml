import QtQuick
import Sorrelby

// The action buttons of a thing, in a row that wraps between whole buttons only where
// the width is too short for them all. Done only asks for the confirmation
// (Pile.ConfirmDone); the others act on the model.
Item {
    id: actions

    property string trackerId
    // Leaves out choose a day, book and already done (the card on a time grid).
    property bool drags: false

    signal confirmDone()

    readonly property PileCardModel pileModel: PileCardModel { trackerId: actions.trackerId; drags: actions.drags }
    readonly property var buttons: pileModel.actions

    function press(kind) {
        if (kind === Pile.ConfirmDone)
            actions.confirmDone()
        else
            Pile.runCardAction(actions.trackerId, kind)
    }

    // As narrow as its widest button; as tall as the rows the width gives.
    implicitWidth: {
        let widest = 0
        for (let i = 0; i < flow.children.length; ++i)
            widest = Math.max(widest, flow.children[i].implicitWidth)
        return widest
    }
    implicitHeight: flow.implicitHeight

    Flow {
        id: flow
        objectName: "actionsFlow"
        width: actions.width
        spacing: Theme.spacingRelaxed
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
