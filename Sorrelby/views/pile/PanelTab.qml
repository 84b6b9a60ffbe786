import QtQuick
import QtQuick.Controls
import Sorrelby

// One tab of the pile: its title, the to-place count from 1, and the view's hint when
// asked; filled with accentFill while current, ringed in petrol while it holds the
// chosen thing. A press switches the pile to its view. (The item's id is not `tab`:
// that name is the row the tab draws.)
Item {
    id: tabView

    // A PanelTabRow, as Panel.tabs gives it.
    property var tab: ({})
    property bool showsHints: false
    // The one-column arrangement: the title may wrap.
    property bool wraps: false
    property string chosenHere: ""

    readonly property bool isCurrent: tabView.tab.isCurrent || false
    readonly property bool holdsChosen: tabView.tab.holdsChosen || false
    readonly property color ink: isCurrent ? Theme.onAccentFill : Theme.label

    implicitWidth: Math.ceil(Math.max(titleRow.implicitWidth, 0) + 2 * Theme.spacingNormal)
    implicitHeight: Math.ceil(content.implicitHeight + 10)

    Accessible.role: Accessible.PageTab
    Accessible.name: tabView.tab.title || ""
    Accessible.description: tabView.tab.hint || ""
    Accessible.selected: isCurrent
    Accessible.checked: isCurrent
    Accessible.onPressAction: Panel.pressTab(tabView.tab.view)
    // Tab reaches the tabs; Space or Return switches to the focused one.
    activeFocusOnTab: true
    Keys.onSpacePressed: Panel.pressTab(tabView.tab.view)
    Keys.onReturnPressed: Panel.pressTab(tabView.tab.view)
    Keys.onEnterPressed: Panel.pressTab(tabView.tab.view)

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: tabView.isCurrent ? Theme.accentFill : "transparent"
    }
    // The keyboard's place.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: 9
        color: "transparent"
        visible: tabView.activeFocus
        border.width: Theme.strokeBold
        border.color: Theme.petrol
    }
    Rectangle {
        anchors.fill: parent
        radius: 7
        color: "transparent"
        visible: tabView.holdsChosen
        border.width: Theme.strokeBold
        border.color: Theme.petrol
    }

    Column {
        id: content
        x: Theme.spacingNormal
        y: 5
        width: tabView.width - 2 * Theme.spacingNormal
        spacing: Theme.spacingHairline

        Row {
            id: titleRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 5
            StyledText {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                width: tabView.wraps ? Math.min(implicitWidth, content.width - (count.visible ? count.width + 5 : 0)) : implicitWidth
                text: tabView.tab.title || ""
                textStyle: "subheadline"
                weight: Font.DemiBold
                color: tabView.ink
                horizontalAlignment: Text.AlignHCenter
                wrapMode: tabView.wraps ? Text.WordWrap : Text.NoWrap
            }
            CountBadge {
                id: count
                anchors.verticalCenter: parent.verticalCenter
                visible: (tabView.tab.count || 0) >= 1
                count: tabView.tab.count || 0
                fill: Qt.rgba(tabView.ink.r, tabView.ink.g, tabView.ink.b, 0.14)
                textColor: tabView.ink
            }
        }
        StyledText {
            width: content.width
            visible: tabView.showsHints
            text: tabView.tab.hint || ""
            textStyle: "caption"
            color: tabView.ink
            opacity: 0.85
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: Panel.pressTab(tabView.tab.view)
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && tabView.holdsChosen && tabView.chosenHere !== ""
    ToolTip.text: tabView.chosenHere
    ToolTip.delay: 400
}
