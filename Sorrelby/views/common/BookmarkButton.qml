import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Sorrelby

// The bookmark ribbon of a thing. Active, it always keeps its frame and flips the
// bookmark when pressed; it shows the pale empty ribbon of a thing without bookmark
// only with `showsEmpty`. Inactive, a bookmarked thing shows a still ribbon and any
// other thing nothing at all, taking no room.
Item {
    id: button

    property string trackerId
    property bool showsEmpty: false
    property bool isActive: true
    property real ribbonWidth: 10
    property real ribbonHeight: 14

    readonly property BookmarkModel bookmarkModel: BookmarkModel { trackerId: button.trackerId }
    readonly property bool bookmarked: bookmarkModel.bookmarked
    readonly property bool hovered: hover.hovered
    readonly property var look: Widgets.bookmarkLook(bookmarked, hovered, showsEmpty, isActive)

    implicitWidth: look.takesRoom ? ribbonWidth : 0
    implicitHeight: look.takesRoom ? ribbonHeight : 0
    width: implicitWidth
    height: implicitHeight
    visible: look.takesRoom
    opacity: look.opacity
    Behavior on opacity { NumberAnimation { duration: Theme.hover.duration; easing.type: Theme.hover.easing } }

    Accessible.role: look.isStatic ? Accessible.Graphic : Accessible.Button
    Accessible.name: look.text
    Accessible.ignored: !look.takesClicks && !look.isStatic
    Accessible.onPressAction: if (look.takesClicks) AppModel.toggleBookmark(trackerId)

    Item {
        id: stack
        width: button.ribbonWidth
        height: button.ribbonHeight
        anchors.centerIn: parent
        transform: Scale {
            origin.x: stack.width / 2
            origin.y: 0
            xScale: button.look.scale
            yScale: button.look.scale
            Behavior on xScale { NumberAnimation { duration: Theme.hover.duration; easing.type: Theme.hover.easing } }
            Behavior on yScale { NumberAnimation { duration: Theme.hover.duration; easing.type: Theme.hover.easing } }
        }

        // The shadow: the ribbon in coral one point lower, behind it.
        Ribbon {
            y: 1
            width: parent.width
            height: parent.height
            visible: !button.look.isStatic
            fillOpacity: button.look.shadowOpacity
            Behavior on fillOpacity { NumberAnimation { duration: Theme.hover.duration; easing.type: Theme.hover.easing } }
        }
        Ribbon {
            width: parent.width
            height: parent.height
            fillOpacity: button.look.fillOpacity
            strokeOpacity: button.look.strokeOpacity
            // The toggle moves with the spring, hovering with the short ease.
            Behavior on fillOpacity { NumberAnimation { duration: Theme.spring.duration; easing.type: Theme.spring.easing } }
        }
    }

    HoverHandler {
        id: hover
        enabled: button.isActive
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        enabled: button.look.takesClicks
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: AppModel.toggleBookmark(button.trackerId)
    }

    ToolTip.visible: hover.hovered && button.look.takesClicks
    ToolTip.text: look.text
    ToolTip.delay: 600
}
