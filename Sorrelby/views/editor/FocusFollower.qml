import QtQuick
import Sorrelby

// Ties an input to the form's focus: the input takes the keyboard focus whenever the
// form's focus names `field`, and the form's focus follows a click into the input.
QtObject {
    id: follower

    required property ThingFormViewState form
    required property string field
    required property Item target

    readonly property bool wanted: form.focus === field
    readonly property bool has: target.activeFocus

    function take() {
        if (wanted && !target.activeFocus)
            target.forceActiveFocus()
    }

    onWantedChanged: take()
    onHasChanged: {
        if (has && !wanted)
            form.focus = field
    }
    Component.onCompleted: Qt.callLater(take)
}
