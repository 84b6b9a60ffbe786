import QtQuick
import Sorrelby

// Ties an input to the form's focus: the input takes the keyboard focus whenever the
// form's focus names `field`, and the form's focus follows a click into the input.
Item {
    id: follower

    required property ThingFormState form
    required property int field
    required property Item target

    readonly property bool wanted: form.focus === field
    readonly property bool has: target.activeFocus

    visible: false
    width: 0
    height: 0

    function take() {
        if (wanted && !target.activeFocus)
            target.forceActiveFocus()
    }

    onWantedChanged: take()
    onHasChanged: {
        if (has && !wanted)
            form.focus = field
    }

    // Once the input is in its window: the initial focus.
    Timer {
        interval: 0
        running: true
        onTriggered: follower.take()
    }
}
