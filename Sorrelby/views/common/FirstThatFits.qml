import QtQuick
import Sorrelby

// Shows the first of its arrangements (its children, in order) whose implicit width
// fits its width, else the last; the others are hidden. Its implicit width is the
// last arrangement's (the narrowest, by custom), its implicit height the shown one's.
Item {
    id: fits

    readonly property int chosen: {
        const count = children.length
        for (let i = 0; i < count; ++i) {
            if (children[i].implicitWidth <= width)
                return i
        }
        return count - 1
    }

    implicitWidth: children.length > 0 ? children[children.length - 1].implicitWidth : 0
    implicitHeight: chosen >= 0 ? children[chosen].implicitHeight : 0

    function arrange() {
        for (let i = 0; i < children.length; ++i) {
            children[i].visible = i === chosen
            children[i].width = Qt.binding(() => fits.width)
        }
    }

    onChosenChanged: arrange()
    onChildrenChanged: arrange()
    Component.onCompleted: arrange()
}
