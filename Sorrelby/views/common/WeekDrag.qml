import QtQuick
import Sorrelby

// Laid over a thing's card or block (anchors.fill its parent). While the thing can
// be placed on the week, it is dragged with Qt Quick's automatic drag: "text/plain"
// is its tracker id, the image its DragPreview, and the drag state is written as the
// drag starts and cleared as it ends. Otherwise a drag of 6 points or more explains,
// on release, why it cannot be placed; shorter moves stay clicks.
Item {
    id: weekDrag

    property string trackerId
    // The card sits in the pile.
    property bool fromPanel: false
    // Read as the view is made, like the preview's category.
    readonly property bool draggable: Interactions.hasTimeGrid && Interactions.canDragThing(trackerId)
    readonly property string category: Interactions.thingCategory(trackerId)
    readonly property alias dragging: dragger.active

    // The window it is shown in; null before.
    readonly property var hostWindow: Window.window

    anchors.fill: parent

    Drag.active: dragger.active
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.MoveAction
    Drag.mimeData: ({ "text/plain": trackerId })
    Drag.onDragStarted: Interactions.startThingDrag(trackerId, fromPanel)
    Drag.onDragFinished: Interactions.dragEnded()

    DragHandler {
        id: dragger
        enabled: weekDrag.draggable
        target: null
    }

    DragHandler {
        id: refused
        enabled: !weekDrag.draggable
        target: null
        dragThreshold: 6
        onActiveChanged: {
            if (!active)
                Interactions.explainCannotPlace(weekDrag.trackerId)
        }
    }

    GrabPointer {
        enabled: weekDrag.draggable
    }

    DragPreview {
        id: preview
        category: weekDrag.category
        // Drawn far outside the window, where nothing shows it: it is only grabbed
        // (a grab renders the item wherever it lies).
        x: -100000
        onWidthChanged: weekDrag._grabPreview()
    }

    function _grabPreview() {
        if (!draggable || !hostWindow || !hostWindow.visible || !(preview.width >= 1 && preview.height >= 1))
            return
        preview.grabToImage(result => weekDrag.Drag.imageSource = result.url, Qt.size(Math.ceil(preview.width), Math.ceil(preview.height)))
    }

    onDraggableChanged: _grabPreview()
    onCategoryChanged: _grabPreview()
    onHostWindowChanged: _grabPreview()

    Connections {
        target: weekDrag.hostWindow
        function onVisibleChanged() { weekDrag._grabPreview() }
    }
}
