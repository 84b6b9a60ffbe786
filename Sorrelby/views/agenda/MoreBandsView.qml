import QtQuick
import QtQuick.Controls
import Sorrelby

// The mark of bands that found no room: "+N", or its label when it has one; a click
// opens the list of the hidden bands, each a chip that can be chosen and opened.
Item {
    id: more

    // Band maps.
    property var hidden: []
    property string label: ""
    // Where the hidden bands are many: their count, and a function that lists them when
    // the list opens.
    property int count: hidden ? hidden.length : 0
    property var fetch: null
    readonly property bool hovered: hover.hovered
    readonly property string shown: label !== "" ? label : "+" + count

    implicitHeight: Math.round(Theme.scaled(20))
    implicitWidth: mark.implicitWidth + 14

    Accessible.role: Accessible.Button
    Accessible.name: shown
    Accessible.onPressAction: list.open()

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: more.hovered ? Theme.creamDeep : Theme.cream
        border.width: Theme.strokeHairline
        border.color: Theme.separator
    }
    StyledText {
        id: mark
        anchors.centerIn: parent
        width: Math.min(implicitWidth, more.width - 10)
        text: more.shown
        textStyle: "caption"
        weight: Font.DemiBold
        elide: Text.ElideRight
        color: Theme.secondaryLabel
    }
    TapHandler { onTapped: list.open() }
    // The list goes with the week when another mode shows.
    onVisibleChanged: {
        if (!visible)
            list.close()
    }

    Popup {
        id: list
        y: more.height + 4
        padding: Theme.spacingNormal
        width: Math.round(Theme.scaled(240))
        background: Rectangle {
            color: Theme.paper
            radius: Theme.radiusBox
            border.width: Theme.strokeHairline
            border.color: Theme.separator
        }
        contentItem: ListView {
            implicitHeight: Math.min(contentHeight, Math.round(Theme.scaled(280)))
            clip: true
            spacing: Theme.spacingTight
            model: list.opened ? (typeof more.fetch === "function" ? more.fetch() : more.hidden) : []
            delegate: BandView {
                required property var modelData
                width: ListView.view ? ListView.view.width : 0
                band: modelData
                mode: BandView.Chip
            }
        }
    }
}
