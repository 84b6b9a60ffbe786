import QtQuick
import Sorrelby

// Walks the items of a list or grid with the arrow keys and opens the chosen one with
// Return. Put the list, grid or flickable inside; each item view names its id in a
// `walkId` property so that the walk can scroll to it. The chosen id is the host's:
// the walk reads `chosen` and writes through `choose`. The walk holds the focus with
// no ring; a click inside gives it the focus and leaves the click to the item, and Tab
// stops on it, so that a list or grid is reached without the mouse.
FocusScope {
    id: walk

    activeFocusOnTab: true

    // Once the keyboard leaves, the item inside that last had it is forgotten, so that
    // Tab comes back in at this scope's first stop instead of jumping to that item and
    // passing over every stop before it.
    onActiveFocusChanged: {
        if (!activeFocus)
            _forgetInnerFocus(walk)
    }
    function _forgetInnerFocus(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.focus)
                child.focus = false
            _forgetInnerFocus(child)
        }
    }

    // The ids in reading order: the leading rows, then the grid row by row.
    property var order: []
    property int leading: 0
    property int columns: 1
    property var chosen: null
    // Functions taking one id.
    property var choose: null
    property var open: null
    // The scrolling content; the first Flickable child when left unset.
    property Flickable flickable: null
    readonly property bool hasKeyboard: activeFocus

    property bool _ready: false
    readonly property Flickable _scroller: flickable ? flickable : _firstFlickable()

    function _firstFlickable() {
        for (let i = 0; i < children.length; ++i) {
            if (children[i] instanceof Flickable)
                return children[i]
        }
        return null
    }

    function _hasId(id) {
        return id !== null && id !== undefined && id !== ""
    }

    function _find(item, id) {
        if (!item)
            return null
        if (item.walkId !== undefined && item.walkId === id)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = _find(item.children[i], id)
            if (found)
                return found
        }
        return null
    }

    // The least scrolling that shows the item.
    function scrollTo(id) {
        const scroller = _scroller
        if (!scroller)
            return
        const item = _find(scroller.contentItem, id)
        if (!item)
            return
        const at = item.mapToItem(scroller.contentItem, 0, 0)
        let y = scroller.contentY
        if (at.y < y)
            y = at.y
        else if (at.y + item.height > y + scroller.height)
            y = at.y + item.height - scroller.height
        let x = scroller.contentX
        if (at.x < x)
            x = at.x
        else if (at.x + item.width > x + scroller.width)
            x = at.x + item.width - scroller.width
        scrollY.to = y
        scrollX.to = x
        scrolling.restart()
    }

    ParallelAnimation {
        id: scrolling
        NumberAnimation {
            id: scrollY
            target: walk._scroller
            property: "contentY"
            duration: Theme.spring.duration
            easing.type: Theme.spring.easing
        }
        NumberAnimation {
            id: scrollX
            target: walk._scroller
            property: "contentX"
            duration: Theme.spring.duration
            easing.type: Theme.spring.easing
        }
    }

    onChosenChanged: {
        if (!_ready || !_hasId(chosen))
            return
        scrollTo(chosen)
        forceActiveFocus()
    }

    Connections {
        target: AppModel
        function onHasOpenSheetChanged() {
            if (!AppModel.hasOpenSheet && walk._hasId(walk.chosen))
                walk.forceActiveFocus()
        }
    }

    Component.onCompleted: _ready = true

    Keys.onPressed: event => {
        const answer = Interactions.walkAnswer(event.key, order, _hasId(chosen) ? chosen : null, leading, columns)
        if (answer.kind === Interactions.Pass) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (answer.kind === Interactions.Open) {
            if (typeof open === "function")
                open(answer.id)
        } else if (typeof choose === "function") {
            choose(answer.id)
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.DragThreshold
        onPressedChanged: {
            if (pressed)
                walk.forceActiveFocus()
        }
    }
}
