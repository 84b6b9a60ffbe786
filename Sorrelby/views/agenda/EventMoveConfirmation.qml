import QtQuick
import QtQuick.Controls
import Sorrelby

// The span question of a moved repeating calendar event, over the window while the
// model holds the move: this event alone, this one and the following, or not at all.
// Put on each grid that moves events (the month grid's card, the week grid): the grid
// on screen asks, a hidden one does not.
Item {
    id: confirmation
    objectName: "eventMoveConfirmation"

    readonly property alias alert: question
    readonly property bool isAsking: pending.isAsking
    readonly property bool asks: pending.isAsking && confirmation.visible

    EventMoveQuestionModel { id: pending }

    onAsksChanged: {
        if (asks)
            question.open()
        else
            question.close()
    }
    Component.onCompleted: if (asks) question.open()

    Alert {
        id: question
        parent: Overlay.overlay
        title: Texts.plain("event.moveRepeating")
        buttons: [
            { text: Texts.plain("move.cancel"), role: "cancel" },
            { text: Texts.plain("event.spanThis"), role: "default" },
            { text: Texts.plain("event.spanFuture"), role: "" }
        ]
        onAnswered: (index) => {
            if (index === 0)
                pending.cancel()
            else
                pending.apply(index === 2)
        }
    }
}
