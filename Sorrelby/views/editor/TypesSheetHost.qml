import QtQuick
import Sorrelby

// Placed beside a view that edits a category id (`category`): shows the categories
// sheet while TypesSheetRequests asks for it, in the mode it asks for, and after a save gives
// `category` the category the sheet added last, or keeps it while it still exists;
// "other" otherwise.
Item {
    id: host

    property string category: ""
    // Told after a save with the category the view should now hold.
    signal categoryChosen(string id)
    readonly property bool asked: TypesSheetRequests !== null && TypesSheetRequests.sheet !== TypesSheetRequests.NoTypesSheet
    // The sheet on screen and its working copy (held here as a JavaScript value, so
    // that it lives while the sheet is shown); null when none.
    property var shown: null
    property var shownState: null

    function present() {
        if (shown !== null)
            return
        const state = TypesSheets.forOpenSheet()
        if (state === null)
            return
        shownState = state
        // Over the whole window, whatever the size of the view the host sits in.
        const window = host.Window.window
        shown = sheetComponent.createObject(window ? window.contentItem : host, {state: state})
        shown.open()
    }

    onAskedChanged: if (asked) present()
    Component.onCompleted: if (asked) present()

    Component {
        id: sheetComponent
        TypesSheet {
            id: sheet
            onClosed: {
                host.shown = null
                host.shownState = null
                sheet.destroy()
            }
            Connections {
                target: sheet.state
                function onSaved(id) {
                    const chosen = TypesSheets.applySaved(id, host.category)
                    // The owner takes the choice; a bound category then follows it.
                    host.categoryChosen(chosen)
                    if (host.category !== chosen)
                        host.category = chosen
                }
            }
        }
    }
}
