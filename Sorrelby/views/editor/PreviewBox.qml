import QtQuick
import QtQuick.Layouts
import Sorrelby

// What the engine makes of the answers, in one sentence on "cream"; nothing without one.
Rectangle {
    id: box

    required property ThingFormState form

    objectName: "previewBox"
    visible: form.preview !== ""
    Layout.fillWidth: true
    implicitHeight: sentence.implicitHeight + 2 * pad
    radius: Math.round(Theme.scaled(Theme.radiusBox))
    color: Theme.cream

    readonly property real pad: Math.round(Theme.scaled(Theme.spacingLarge))

    StyledText {
        id: sentence
        x: box.pad
        y: box.pad
        width: box.width - 2 * box.pad
        text: box.form.preview
        color: Theme.label
        wrapMode: Text.WordWrap
    }
}
