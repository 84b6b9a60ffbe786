import QtQuick
import QtQuick.Controls
import Sorrelby

// A modal sheet over the window, which is dimmed behind it. The sheet itself answers
// no key and never closes by itself: Return presses its content's default button and
// Escape its cancel button (ActionButton's answer roles), when the content has one
// that is shown and enabled; otherwise the key does nothing and what was typed stays.
// The content is one item that fills the sheet; its implicit size sizes the sheet.
// Once it closed, the keyboard goes back to the item that had it when the sheet opened,
// with its ring showing when it showed then or the sheet was closed by a key (without
// this, Escape left the keyboard nowhere and the next Tab began again at the window's
// first item); another sheet or window that took the keyboard keeps it.
Popup {
    id: sheet

    default property alias content: scope.data

    // The sheet's own width, before its padding.
    property real sheetWidth: Math.round(Theme.scaled(440))

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: Math.round(Theme.scaled(Theme.spacingWide))
    width: Math.min(sheetWidth + leftPadding + rightPadding, (parent ? parent.width : sheetWidth) - 40)

    // Where the keyboard was when the sheet opened, and how to give it back.
    property Item focusBefore: null
    property bool ringBefore: false
    property bool closedByKey: false

    onAboutToShow: {
        const window = parent ? parent.Window.window : null
        focusBefore = window ? window.activeFocusItem : null
        ringBefore = focusBefore !== null && focusBefore.visualFocus === true
        closedByKey = false
    }
    onClosed: {
        const window = parent ? parent.Window.window : null
        if (!window || focusBefore === null || !focusBefore.visible || !focusBefore.enabled)
            return
        const now = window.activeFocusItem
        if (now !== null && now !== window.contentItem)
            return
        focusBefore.forceActiveFocus(ringBefore || closedByKey ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    // The button of the content with this answer role that may be pressed now.
    function answerButton(role) {
        function find(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible)
                    continue
                if (child.answerRoles !== undefined && child.answerRoles.indexOf(role) >= 0 && child.enabled)
                    return child
                const inner = find(child)
                if (inner)
                    return inner
            }
            return null
        }
        return find(scope)
    }

    function answer(role) {
        const button = answerButton(role)
        if (button)
            button.clicked()
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.5 : 0.28)
        Behavior on opacity { NumberAnimation { duration: Theme.hover.duration } }
    }

    background: Item {
        // A soft shadow of translucent layers: the software renderer draws no effects.
        Repeater {
            model: 4
            Rectangle {
                required property int index
                anchors.fill: parent
                anchors.margins: -(index + 1) * 2
                anchors.topMargin: -(index + 1) * 2 + 4
                anchors.bottomMargin: -(index + 1) * 2 - 4
                radius: bodyFrame.radius + (index + 1) * 2
                color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.12 : 0.045)
            }
        }
        Rectangle {
            id: bodyFrame
            anchors.fill: parent
            radius: Math.round(Theme.scaled(Theme.radiusLarge))
            color: Theme.canvas
            border.width: Theme.strokeHairline
            border.color: Theme.separator
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.hover.duration }
        NumberAnimation { property: "scale"; from: 0.97; to: 1; duration: Theme.spring.duration; easing.type: Theme.spring.easing }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.hover.duration }
    }

    contentItem: FocusScope {
        id: scope
        focus: true
        implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
        implicitHeight: children.length > 0 ? children[0].implicitHeight : 0

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                sheet.closedByKey = true
                sheet.answer("cancel")
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                sheet.closedByKey = true
                sheet.answer("default")
                event.accepted = true
            }
        }
    }
}
