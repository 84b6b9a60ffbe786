import QtQuick
import Sorrelby

// The double rule of a notebook's margin: two 1-point rules 2 points apart, 4 wide,
// as tall as it is made.
Item {
    implicitWidth: 4
    Accessible.ignored: true

    Rectangle { x: 0; width: 1; height: parent.height; color: Theme.notebookMargin }
    Rectangle { x: 3; width: 1; height: parent.height; color: Theme.notebookMargin }
}
