import QtQuick
import QtQuick.Controls
import Sorrelby

// The question before a thing is marked done, over the window while `open` is true.
// Return and Escape both cancel; only the confirm button tells `confirmed`. Either
// button closes it and tells `closed`, for the caller to set its flag back.
Item {
    id: confirmation

    property bool open: false
    property string trackerId

    // The alert itself, for the tests.
    readonly property alias alert: question

    signal confirmed()
    signal closed()

    onOpenChanged: open ? question.open() : question.close()
    Component.onCompleted: if (open) question.open()

    Alert {
        id: question
        // Sized and placed by the window, not by the caller's item.
        parent: Overlay.overlay
        title: Texts.plain("done.confirmTitle")
        message: Widgets.doneConfirmationMessage(confirmation.trackerId)
        buttons: [
            { text: Texts.plain("done.cancel"), role: "cancel default" },
            { text: Texts.plain("done.confirm"), role: "" }
        ]
        onAnswered: (index) => {
            confirmation.closed()
            if (index === 1)
                confirmation.confirmed()
        }
    }
}
