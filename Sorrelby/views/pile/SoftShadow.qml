import QtQuick
import Sorrelby

// A soft shadow under a rounded card, as translucent layers (the software renderer
// draws no effects): `strength` is the opacity at its core, `blur` how far it spreads,
// `offsetY` how far down it falls. Changes ease like a hover.
Item {
    id: shadow

    property real cornerRadius: 12
    property real blur: 10
    property real strength: 0.14
    property real offsetY: 4
    property color tint: Theme.petrolDeep

    Behavior on blur { NumberAnimation { duration: Theme.hover.duration; easing.type: Easing.OutQuad } }
    Behavior on strength { NumberAnimation { duration: Theme.hover.duration; easing.type: Easing.OutQuad } }
    Behavior on offsetY { NumberAnimation { duration: Theme.hover.duration; easing.type: Easing.OutQuad } }

    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property real spread: shadow.blur * (index + 1) / 4 - shadow.blur / 2
            x: -spread
            y: shadow.offsetY - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: Math.max(0, shadow.cornerRadius + spread)
            color: Qt.rgba(shadow.tint.r, shadow.tint.g, shadow.tint.b, shadow.strength / 3)
        }
    }
}
