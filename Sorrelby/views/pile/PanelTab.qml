import QtQuick
import QtQuick.Controls
import Sorrelby

// One tab of the pile: its title, the to-place count from 1, and the view's hint when
// asked; filled with accentFill while current, ringed in petrol while it holds the
// chosen thing. A press switches the pile to its view.
Item {
    id: tab

    // As Panel.tabs gives it.
    property var tab: ({})
    property bool showsHints: false
    // The one-column arrangement: the title may wrap.
    property bool wraps: false
    property string chosenHere: ""

    readonly property bool isCurrent: tab.isCurrent || false
    readonly property bool holdsChosen: tab.holdsChosen || false
    readonly property color ink: isCurrent ? Theme.onAccentFill : Theme.label

    implicitWidth: Math.ceil(Math.max(titleRow.implicitWidth, 0) + 16)
    implicitHeight: Math.ceil(content.implicitHeight + 10)

    Accessible.role: Accessible.PageTab
    Accessible.name: tab.title || ""
    Accessible.description: tab.hint || ""
    Accessible.selected: isCurrent
    Accessible.checked: isCurrent
    Accessible.onPressAction: Panel.pressTab(tab.view)

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: tab.isCurrent ? Theme.accentFill : "transparent"
    }
    Rectangle {
        anchors.fill: parent
        radius: 7
        color: "transparent"
        visible: tab.holdsChosen
        border.width: 2
        border.color: Theme.petrol
    }

    Column {
        id: content
        x: 8
        y: 5
        width: tab.width - 16
        spacing: 2

        Row {
            id: titleRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 5
            StyledText {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                width: tab.wraps ? Math.min(implicitWidth, content.width - (count.visible ? count.width + 5 : 0)) : implicitWidth
                text: tab.tab.title || ""
                textStyle: "subheadline"
                weight: Font.DemiBold
                color: tab.ink
                horizontalAlignment: Text.AlignHCenter
                wrapMode: tab.wraps ? Text.WordWrap : Text.NoWrap
            }
            CountBadge {
                id: count
                anchors.verticalCenter: parent.verticalCenter
                visible: (tab.tab.count || 0) >= 1
                count: tab.tab.count || 0
                fill: Qt.rgba(tab.ink.r, tab.ink.g, tab.ink.b, 0.14)
                textColor: tab.ink
            }
        }
        StyledText {
            width: content.width
            visible: tab.showsHints
            text: tab.tab.hint || ""
            textStyle: "caption"
            color: tab.ink
            opacity: 0.85
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: Panel.pressTab(tab.tab.view)
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && tab.holdsChosen && tab.chosenHere !== ""
    ToolTip.text: tab.chosenHere
    ToolTip.delay: 400
}
