import QtQuick
import QtQuick.Controls
import Sorrelby

// The sheets the model asks for, one at a time over the window: the detail of the
// selected thing, adding a thing, an event, an article, a contact or a group. Each
// showing makes a fresh sheet (another thing, another event: another sheet), and each
// closing by the sheet's own buttons goes through `dismiss`, which writes the model's
// field back when that sheet is still the one asked for; a sheet closed because the
// model moved on leaves the model as it is, also when the model asks for the same sheet
// again before the old one has finished closing. The sheets answer their own keys: this
// host adds none.
Item {
    id: host

    readonly property SheetHostState sheets: SheetHostState {}
    // Which sheet for what: another key, another sheet.
    readonly property string wantedKey: sheets.sheet === SheetHostState.NoSheet ? ""
                                        : sheets.sheet + "/" + sheets.trackerId + "/" + sheets.articleId
    // The sheet on screen, its key and the view state it keeps alive; null when none.
    property var shown: null
    property string shownKey: ""
    property var shownState: null

    // The sheet with this key went: the model's field back, when it still asks for it.
    function dismiss(key) {
        if (key !== "" && key === host.wantedKey)
            host.sheets.dismiss(host.sheets.sheet)
    }

    function follow() {
        if (shownKey === wantedKey)
            return
        if (shown !== null) {
            const leaving = shown
            shown = null
            shownKey = ""
            shownState = null
            leaving.close()
        }
        if (wantedKey === "")
            return
        const made = make(sheets.sheet)
        if (made === null)
            return
        const key = wantedKey
        made.closed.connect(() => {
            // The window went first: the sheet goes with it.
            if (!host)
                return
            // Closed by itself (its buttons, Escape): the model's field goes back. A sheet
            // that `follow` replaced leaves the model alone: it may already ask again for
            // the same sheet, whose fresh copy must stay up.
            if (host.shown === made) {
                host.shown = null
                host.shownKey = ""
                host.shownState = null
                host.dismiss(key)
            }
            made.destroy()
        })
        shown = made
        shownKey = key
        made.open()
    }

    // The sheet for `sheet`, made over the window; null when its state cannot be had.
    function make(sheet) {
        // Over the host, which fills the window: the sheet takes the root view's palette.
        const parent = host
        switch (sheet) {
        case SheetHostState.Detail:
            return detailSheet.createObject(parent, {trackerId: sheets.trackerId})
        case SheetHostState.Adding: {
            const adding = AddSheets.make(Shell.isCompact)
            if (adding === null)
                return null
            shownState = adding
            return addSheet.createObject(parent, {addSheet: adding})
        }
        case SheetHostState.Event: {
            const editor = EventEditorStates.forOpenSheet()
            if (editor === null)
                return null
            shownState = editor
            return eventSheet.createObject(parent, {state: editor})
        }
        case SheetHostState.Article: {
            const article = ArticleSheets.make(sheets.articleId)
            if (article === null)
                return null
            shownState = article
            return articleSheet.createObject(parent, {article: article})
        }
        case SheetHostState.Contact: {
            const contact = ContactsStates.contactEditor()
            if (contact === null)
                return null
            shownState = contact
            return contactSheet.createObject(parent, {editor: contact})
        }
        case SheetHostState.Group: {
            const group = ContactsStates.groupEditor()
            if (group === null)
                return null
            shownState = group
            return groupSheet.createObject(parent, {editor: group})
        }
        }
        return null
    }

    Connections {
        target: host.sheets
        function onChanged() { host.follow() }
    }
    Component.onCompleted: follow()
    Component.onDestruction: {
        if (shown !== null)
            shown.destroy()
    }

    Component {
        id: detailSheet
        SheetFrame {
            id: frame
            objectName: "detailSheet"
            required property string trackerId
            sheetWidth: detail.implicitWidth
            padding: 0
            // No taller than the window: the editor's page scrolls inside.
            height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 40)
            ItemDetailView {
                id: detail
                trackerId: frame.trackerId
                isCompact: Shell.isCompact
                width: Math.min(implicitWidth, frame.availableWidth)
                height: frame.availableHeight
                onDismiss: frame.close()
            }
        }
    }

    Component {
        id: addSheet
        AddSheet { objectName: "addSheet" }
    }

    Component {
        id: eventSheet
        EventEditorSheet { objectName: "eventSheet" }
    }

    Component {
        id: articleSheet
        ArticleSheet { objectName: "articleSheet" }
    }

    Component {
        id: contactSheet
        ContactEditorSheet { objectName: "contactSheet" }
    }

    Component {
        id: groupSheet
        GroupEditorSheet { objectName: "groupSheet" }
    }
}
