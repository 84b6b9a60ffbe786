import QtQuick
import QtQuick.Controls
import Sorrelby

// A confirmation of a drop, over the window while its pending value is set: `kind`
// (a DropConfirmationModel.Kind) chooses the value, `keeper` whose copy it
// is (null: the model's pending field; the choose-a-day form hands its state). Cancel
// (Escape included) assigns none; the confirm button (Return) runs the model's
// operation and tells `confirmed` whether it applied.
Alert {
    id: confirmation

    property alias kind: pending.kind
    property alias keeper: pending.keeper
    readonly property alias isAsking: pending.isAsking

    signal confirmed(bool applied)

    parent: Overlay.overlay
    title: pending.title
    message: pending.message
    buttons: [
        { text: pending.cancelText, role: "cancel" },
        { text: pending.confirmText, role: "default" }
    ]

    // Assigns none, as the cancel button does.
    function cancel() { pending.cancel() }

    function follow() {
        if (pending.isAsking)
            open()
        else
            close()
    }

    DropConfirmationModel {
        id: pending
        // Later, so that a value taken over at once (the choose-a-day form's) shows nothing.
        onChanged: Qt.callLater(confirmation.follow)
    }
    Component.onCompleted: follow()

    onAnswered: (index) => {
        if (index === 1)
            confirmation.confirmed(pending.confirm())
        else
            pending.cancel()
    }
}
