import QtQuick
import QtQuick.Layouts
import Sorrelby

// At the foot of the pile when the chosen thing is not in the current view: its badge,
// "pile.elsewhere" and one button per view that lists it. It lights up twice and hops
// once each time it starts showing a thing (one animation over Panel's keyframes).
Item {
    id: strip

    property string trackerId
    property string category
    // "pile.elsewhere" with the thing's title.
    property string text
    // The views that list the thing, each an ElsewhereViewRow.
    property var views: []
    property bool reducesMotion: Theme.reducesMotion

    // The lighting (0 to 1) and the hop (points, up is negative) as the run has them now.
    property real lit: 1
    property real hop: 0
    property var keyframes: []
    property real clock: 0
    property real startLit: 1
    property real startHop: 0
    readonly property bool running: player.running

    readonly property color bar: Theme.categoryColor(Widgets.categoryBadge(category).colorKey)

    // A new run from where the strip stands; the running one is replaced.
    function flash() {
        player.stop()
        startLit = lit
        startHop = hop
        keyframes = Panel.flash(reducesMotion)
        clock = 0
        player.duration = Math.round(Panel.flashLength(keyframes) * 1000)
        player.to = Panel.flashLength(keyframes)
        player.start()
    }
    // The run cut where it is: the strip fades unlit and settles in place.
    function cancel() {
        if (!player.running)
            return
        player.stop()
        keyframes = Panel.cancelledFlash(keyframes, clock)
        const from = clock
        player.duration = Math.round((Panel.flashLength(keyframes) - from) * 1000)
        player.from = from
        player.to = Panel.flashLength(keyframes)
        player.start()
    }

    onClockChanged: {
        const frame = Panel.flashFrame(keyframes, clock, startLit, startHop)
        lit = frame.lit
        hop = frame.hop
    }
    onTrackerIdChanged: if (trackerId !== "") flash()
    Component.onCompleted: if (trackerId !== "") flash()

    NumberAnimation {
        id: player
        target: strip
        property: "clock"
        from: 0
        easing.type: Easing.Linear
    }

    implicitHeight: content.implicitHeight + 2 * Theme.spacingInset
    implicitWidth: 300

    Item {
        id: body
        width: strip.width
        height: strip.height
        transform: Translate { y: strip.hop }

        Rectangle { anchors.fill: parent; color: Theme.paper }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.38 * strip.lit)
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 3
            border.color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, strip.lit)
        }
        Rectangle { width: 4; height: parent.height; color: strip.bar }
        Rectangle { width: parent.width; height: 1; color: Theme.creamDeep }

        RowLayout {
            id: content
            x: Theme.spacingInset
            y: Theme.spacingInset
            width: parent.width - 2 * Theme.spacingInset
            spacing: Theme.spacingRelaxed

            CategoryBadge {
                Layout.alignment: Qt.AlignTop
                category: strip.category
                size: Theme.rowBadgeSize
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: Theme.spacingNormal
                StyledText {
                    Layout.fillWidth: true
                    text: strip.text
                    textStyle: "callout"
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                FirstThatFits {
                    Layout.fillWidth: true
                    Row {
                        spacing: Theme.spacingNormal
                        Repeater {
                            model: strip.views
                            CardActionButton {
                                required property var modelData
                                text: modelData.title
                                onClicked: Panel.pressTab(modelData.view)
                            }
                        }
                    }
                    Column {
                        spacing: Theme.spacingNormal
                        Repeater {
                            model: strip.views
                            CardActionButton {
                                required property var modelData
                                text: modelData.title
                                onClicked: Panel.pressTab(modelData.view)
                            }
                        }
                    }
                }
            }
        }
    }
}
