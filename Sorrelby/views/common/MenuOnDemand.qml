import QtQuick
import QtQuick.Controls

// A menu made at its first opening, from `sourceComponent` (a Menu): rows, cards and
// day cells come by the hundred, and a menu is heavy to make. `menu` is null until then.
Loader {
    id: onDemand

    readonly property Menu menu: item as Menu

    active: false

    // A menu over a view that hides (another agenda mode shows, the view kept for
    // later) goes with it.
    onVisibleChanged: {
        if (!visible && menu !== null)
            menu.close()
    }

    // Opens the menu at the pointer, or at (x, y) in `over` when given.
    function popup(over, x, y) {
        active = true
        if (menu.parent === null)
            menu.parent = onDemand.parent
        if (over === undefined)
            menu.popup()
        else
            menu.popup(over, x, y)
    }
}
