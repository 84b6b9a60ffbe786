import QtQuick
import QtQuick.Layouts
import Sorrelby

// Least form until the thing form's views land: the sheet's editor content for a thing
// without a question. The lead swaps it for ThingForm with origin = the existing thing
// and onDone = the sheet's close.
ColumnLayout {
    id: editor

    required property string trackerId

    signal closeRequested()

    spacing: Math.round(Theme.scaled(12))

    ThingTitle {
        Layout.fillWidth: true
        trackerId: editor.trackerId
        font: Theme.titleFont(20, "title2")
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        ActionButton {
            text: Texts.plain("action.close")
            answerRole: "cancel default"
            onClicked: editor.closeRequested()
        }
    }
}
