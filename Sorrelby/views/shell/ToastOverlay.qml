import QtQuick
import Sorrelby

// The model's toast over the content column, centred at its bottom. A toast comes in
// from the bottom edge and fades in, and goes the same way; each new toast (a new id)
// is animated, a change of the same toast's text is not.
Item {
    id: overlay

    property var model: AppModel
    readonly property string toastId: model ? model.toastId : ""
    // The toast on screen, none while the model holds none; one going may still draw.
    property Item current: null

    Component {
        id: toastComponent
        ToastView {
            id: view
            // 0: in place, 1: below the bottom edge and transparent.
            property real away: 1
            model: overlay.model
            width: Math.min(implicitWidth, Math.max(0, overlay.width - 2 * Math.round(Theme.scaled(Theme.spacingGroup))))
            x: Math.round((overlay.width - width) / 2)
            y: overlay.height - height - Math.round(Theme.scaled(20)) + away * (height + Math.round(Theme.scaled(20)))
            opacity: 1 - away

            NumberAnimation on away {
                id: coming
                running: false
                to: 0
                duration: Theme.spring.duration
                easing.type: Theme.spring.easing
            }
            SequentialAnimation {
                id: going
                NumberAnimation { target: view; property: "away"; to: 1; duration: Theme.spring.duration; easing.type: Theme.spring.easing }
                ScriptAction { script: view.destroy() }
            }
            function come() {
                if (Theme.spring.duration > 0)
                    coming.start()
                else
                    away = 0
            }
            function go() {
                leaving = true
                // What it shows stays as it was while it goes.
                text = text
                button = button
                coming.stop()
                going.start()
            }
        }
    }

    function update() {
        if (current) {
            current.go()
            current = null
        }
        if (toastId === "" || !model)
            return
        const view = toastComponent.createObject(overlay)
        view.text = Qt.binding(() => { overlay.model.maskedForCapture; return overlay.model.toastText })
        view.button = Qt.binding(() => overlay.model.toastButton)
        current = view
        view.come()
    }

    onToastIdChanged: update()
    Component.onCompleted: update()
}
