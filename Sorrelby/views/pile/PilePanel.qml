import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The pile beside (or below) the week agenda: its tabs and hint, the rows of the
// current view (the highlighted thing as the full card, the others compact; the done
// list in the done view), the elsewhere strip at its foot, and the zone shown while a
// thing that it would take is dragged over it. The arrow keys walk the rows, Return
// opens the current thing, Space flips its bookmark; a click anywhere gives it the
// keyboard. Everything it shows comes from the model; it keeps only view state.
FocusScope {
    id: panel

    enum Edge { Leading, Top }

    // The edge that borders the agenda, a PilePanel.Edge.
    property int edge: PilePanel.Leading
    // The window's compact layout: no focus border.
    property bool isCompact: false
    // What a thing dragged over the panel would do, a Panel.Drop; NoDrop for none.
    property int hoveredDrop: Panel.NoDrop

    readonly property bool isWide: width >= 560
    readonly property bool hasKeyboard: activeFocus
    // The tabs and hint scroll with the rows at the largest text sizes, and in a short
    // panel (below the agenda in a small window), where they would leave no room for a card.
    readonly property bool headerScrolls: Theme.isAccessibilitySize || height < Math.round(Theme.scaled(320))
    readonly property int view: AppModel.panelView
    readonly property PanelModel panelModel: PanelModel {}
    readonly property var elsewhere: panelModel.elsewhereViews
    readonly property alias rows: rowsModel
    readonly property alias list: list

    // A scroll waiting for the rows it names.
    property var pendingScroll: null

    implicitWidth: 380
    implicitHeight: 600
    activeFocusOnTab: true

    // Once the keyboard leaves, the item inside that last had it is forgotten, so that
    // Tab comes back in at this scope's first stop instead of jumping to that item and
    // passing over every stop before it.
    onActiveFocusChanged: {
        if (!activeFocus)
            _forgetInnerFocus(panel)
    }
    function _forgetInnerFocus(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.focus)
                child.focus = false
            _forgetInnerFocus(child)
        }
    }

    Accessible.role: Accessible.Pane

    PileListModel {
        id: rowsModel
        onRefreshed: panel.applyPendingScroll()
    }

    // Scrolls to the row of `key`: to the top of the list, or only into sight.
    function scrollTo(key, toTop) {
        const index = rowsModel.indexOf(key)
        if (index < 0)
            return false
        const from = list.contentY
        list.positionViewAtIndex(index, toTop ? ListView.Beginning : ListView.Contain)
        const to = list.contentY
        if (Theme.reducesMotion || from === to)
            return true
        list.contentY = from
        scroller.to = to
        scroller.restart()
        scroller.settle = {key: key, toTop: toTop}
        return true
    }
    // Another view's keyboard walk (the week's, the to-do list's) holds the keyboard:
    // a thing chosen there is followed here without taking the arrows from it.
    function keyboardElsewhere() {
        const item = panel.Window.activeFocusItem
        if (!item)
            return false
        for (let inside = item; inside; inside = inside.parent) {
            if (inside === panel)
                return false
        }
        return item.hasKeyboard !== undefined
    }
    function react(change) {
        const reaction = Panel.reaction(change)
        if (reaction.focuses && !keyboardElsewhere())
            panel.forceActiveFocus()
        if (reaction.scrollTo === "")
            return
        panel.pendingScroll = reaction
        Qt.callLater(panel.applyPendingScroll)
    }
    function applyPendingScroll() {
        if (pendingScroll && scrollTo(pendingScroll.scrollTo, pendingScroll.toTop))
            pendingScroll = null
    }

    Connections {
        target: AppModel
        function onChosenTrackerIdChanged() {
            if (AppModel.chosenTrackerId !== "")
                panel.react(Panel.ChosenThing)
        }
        function onPanelViewChanged() { panel.react(Panel.PanelView) }
        function onChosenDoneItemIdChanged() { panel.react(Panel.ChosenDoneItem) }
        function onSelectionChanged() {
            if (AppModel.panelView === UiState.Done)
                panel.react(Panel.ChosenDoneItem)
        }
        function onFollowedChangeChanged() { panel.react(Panel.FollowedChange) }
    }

    Keys.onPressed: (event) => {
        if (event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return
        const keys = { [Qt.Key_Down]: Panel.Down, [Qt.Key_Up]: Panel.Up, [Qt.Key_Return]: Panel.Return,
                       [Qt.Key_Enter]: Panel.Return, [Qt.Key_Space]: Panel.Space }
        const key = keys[event.key]
        if (key !== undefined)
            event.accepted = Panel.handleKey(key)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.cream
    }

    // A click anywhere gives the panel the keyboard and still reaches the row.
    PointHandler {
        onActiveChanged: if (active) panel.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PanelHeader {
            Layout.fillWidth: true
            visible: !panel.headerScrolls
            isWide: panel.isWide
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: rowsModel
            spacing: Theme.spacingNormal
            topMargin: Theme.spacingInset
            bottomMargin: Theme.spacingInset
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: -1
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Accessible.role: Accessible.List

            NumberAnimation {
                id: scroller
                // The row the scroll goes to. Rows passed on the way may be laid out at
                // heights other than the list's estimate, so the end is placed once more
                // when the scroll stops.
                property var settle: null
                target: list
                property: "contentY"
                duration: Theme.spring.duration
                easing.type: Theme.spring.easing
                onFinished: {
                    const index = settle ? rowsModel.indexOf(settle.key) : -1
                    if (index >= 0)
                        list.positionViewAtIndex(index, settle.toTop ? ListView.Beginning : ListView.Contain)
                    settle = null
                }
            }

            header: Column {
                id: listHeader
                // The height the list last placed its top for: a list shown from its top
                // stays at its top when the header grows (the backup offer coming, a
                // hint wrapping), instead of hiding the header's first lines.
                property real placedHeight: 0
                width: list.width
                spacing: Theme.spacingNormal
                bottomPadding: rowsModel.count > 0 ? 8 : 0
                onHeightChanged: {
                    const atTop = list.contentY <= -list.topMargin - placedHeight + 1
                    placedHeight = height
                    if (atTop)
                        list.contentY = -list.topMargin - height
                }

                PanelHeader {
                    width: parent.width
                    visible: panel.headerScrolls
                    isWide: panel.isWide
                }
                BackupOfferCard {
                    x: Theme.spacingInset
                    width: parent.width - 2 * Theme.spacingInset
                    visible: panel.panelModel.offersBackup
                }
                EmptyPile {
                    x: Theme.spacingInset
                    width: parent.width - 2 * Theme.spacingInset
                    visible: panel.view === UiState.ToPlace && rowsModel.count === 0
                }
                PanelNote {
                    x: Theme.spacingInset
                    width: parent.width - 2 * Theme.spacingInset
                    visible: rowsModel.count === 0 && panel.view !== UiState.ToPlace
                    text: panel.view === UiState.Planned ? Texts.plain("pile.plannedEmpty")
                        : panel.view === UiState.Estimated ? Texts.plain("pile.futureEmpty")
                        : Texts.plain("pile.doneEmpty")
                }
            }

            section.property: "section"
            section.criteria: ViewSection.FullString
            section.delegate: PanelSectionTitle {
                required property string section
                x: Theme.spacingInset
                width: list.width - 2 * Theme.spacingInset
                title: section
                isFirst: rowsModel.count > 0 && section === rowsModel.valueAt(0, "section")
            }

            delegate: PileRow {
                x: Theme.spacingInset
                width: list.width - 2 * Theme.spacingInset
            }

            // The panel's own menu, outside the rows.
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: panelMenu.popup()
            }
        }

        // The elsewhere strip slides in from the foot while it fades in.
        Item {
            id: foot
            readonly property bool shown: panel.elsewhere.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: shown ? strip.implicitHeight : 0
            Behavior on Layout.preferredHeight {
                NumberAnimation { duration: Theme.spring.duration; easing.type: Theme.spring.easing }
            }
            clip: true
            ElsewhereStrip {
                id: strip
                width: parent.width
                height: implicitHeight
                y: foot.shown ? 0 : height
                opacity: foot.shown ? 1 : 0
                Behavior on y { NumberAnimation { duration: Theme.spring.duration; easing.type: Theme.spring.easing } }
                Behavior on opacity { NumberAnimation { duration: Theme.spring.duration } }
                trackerId: foot.shown ? AppModel.chosenTrackerId : ""
                category: foot.shown ? Interactions.thingCategory(AppModel.chosenTrackerId) : ""
                views: panel.elsewhere
                text: foot.shown ? panel.panelModel.elsewhereText : ""
                onViewsChanged: if (views.length === 0) cancel()
            }
        }
    }

    // The line along the edge that borders the agenda.
    Rectangle {
        visible: panel.edge === PilePanel.Leading
        width: Theme.strokeHairline
        height: parent.height
        color: Theme.creamDeep
    }
    Rectangle {
        visible: panel.edge === PilePanel.Top
        width: parent.width
        height: Theme.strokeHairline
        color: Theme.creamDeep
    }
    // The keyboard's border, while focused in the regular layout.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: Theme.strokeBold
        border.color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b,
                              panel.hasKeyboard && !panel.isCompact ? 0.45 : 0)
    }

    Menu {
        id: panelMenu
        MenuItem {
            text: Texts.plain("menu.newTracker")
            onTriggered: Panel.newTracker()
        }
    }

    // Drops of things back onto the pile.
    DropArea {
        anchors.fill: parent
        keys: ["text/plain"]
        function answer(drag) {
            panel.hoveredDrop = Panel.currentDrop()
            drag.accepted = panel.hoveredDrop !== Panel.NoDrop && drag.hasText
            if (drag.accepted)
                drag.action = Qt.MoveAction
        }
        onEntered: (drag) => answer(drag)
        onPositionChanged: (drag) => answer(drag)
        onExited: panel.hoveredDrop = Panel.NoDrop
        onDropped: (drop) => {
            const taken = Panel.performDrop(drop.hasText, drop.hasText ? drop.text : "")
            panel.hoveredDrop = Panel.NoDrop
            if (taken) {
                drop.action = Qt.MoveAction
                drop.accept()
            } else {
                drop.accepted = false
            }
        }
    }
    PanelDropZone {
        anchors.fill: parent
        drop: panel.hoveredDrop
    }
}
