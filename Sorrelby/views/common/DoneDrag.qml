import QtQuick
import Sorrelby

// Laid over a done item on the agenda (anchors.fill its parent): while a time grid is
// shown, the item is dragged with its tracker id as "text/plain" and its category's
// preview; the drag state names the done occurrence. Otherwise nothing happens.
Item {
    id: doneDrag

    property string trackerId
    property string occurrenceId
    property string category
    readonly property bool draggable: Interactions.hasTimeGrid
    readonly property alias dragging: dragger.active

    // The window it is shown in; null before.
    readonly property var hostWindow: Window.window

    anchors.fill: parent

    Drag.active: dragger.active
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.MoveAction
    Drag.mimeData: ({ "text/plain": trackerId })
    Drag.onDragStarted: Interactions.startDoneDrag(trackerId, occurrenceId)
    Drag.onDragFinished: Interactions.dragEnded()

    DragHandler {
        id: dragger
        enabled: doneDrag.draggable
        target: null
    }

    GrabPointer {
        enabled: doneDrag.draggable
    }

    DragPreview {
        id: preview
        category: doneDrag.category
        // Drawn far outside the window, where nothing shows it: it is only grabbed
        // (a grab renders the item wherever it lies).
        x: -100000
        onWidthChanged: doneDrag._grabPreview()
    }

    function _grabPreview() {
        if (draggable && hostWindow && hostWindow.visible && preview.width >= 1 && preview.height >= 1)
            preview.grabToImage(result => doneDrag.Drag.imageSource = result.url)
    }

    onDraggableChanged: _grabPreview()
    onCategoryChanged: _grabPreview()
    onHostWindowChanged: _grabPreview()

    Connections {
        target: doneDrag.hostWindow
        function onVisibleChanged() { doneDrag._grabPreview() }
    }
}
